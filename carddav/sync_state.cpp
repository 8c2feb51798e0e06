/*
 * Keeps the sync token and, for each card, its href, etag, uid and hash in a text file of
 * tab-separated lines, so that a later sync can load them. pathFor picks the file from the card
 * file and the address, save writes it and load reads it back. Escaping keeps tabs and line ends
 * out of the fields, so load can split the text before it unescapes anything.
 */
#include "carddav/sync_state.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "system/file_system.h"
#include "system/path.h"
#include "system/text_file.h"

namespace vardelo {
namespace {

// load refuses a file that starts with any other line, so a layout that the present load would
// misread needs a new line here.
constexpr std::string_view kFirstLine = "vardelo-sync 1";

// FNV-1a, 64 bits: stable from build to build, which the file needs.
std::uint64_t fnv(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    // The cast keeps bytes from 0x80 up from being sign-extended, which would change the upper
    // bits of the hash where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ULL;

// A field of a line: "%", the tab between fields and the line ends go as "%XX".
std::string escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // "%" is escaped as well, so that text which already looks like an escape survives: "%09" is
    // written as "%2509" and does not come back as a tab.
    if (byte < 0x20 || c == '%') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out +=
          static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Empty fields are kept, so there is one field more than there are tabs: "token" with a tab and
// nothing after it gives two. Even an empty line gives one, which makes parts[0] in load valid.
// The views point into line.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (size_t from = 0;;) {
    const size_t tab = line.find('\t', from);
    out.push_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
    if (tab == std::string_view::npos) return out;
    from = tab + 1;
  }
}

std::string hex(std::uint64_t value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the last digit backwards, always 16 wide: 0x1f gives "000000000000001f".
  for (size_t i = 16; i-- > 0; value >>= 4) out[i] = kHex[value & 15];
  return out;
}

}  // namespace

std::uint64_t cardHash(AnsiView title, AnsiView body) {
  // The line end between the two keeps "ab" with "c" apart from "a" with "bc".
  return fnv(fnv(fnv(kFnvStart, title.bytes()), "\n"), body.bytes());
}

AnsiText SyncState::pathFor(const AnsiText& cardFile, std::string_view url) {
  // The card file by its whole path, however it was named.
  std::string whole = toUtf8(cardFile);
  // realpath gives null when the file does not exist, and the path then stays as it was given. Its
  // result is allocated with malloc and must be freed.
  if (char* real = ::realpath(whole.c_str(), nullptr)) {
    whole = real;
    std::free(real);
  }
  // The address counts as it is written, so the same one with and without a last "/" has two
  // states.
  const std::uint64_t key = fnv(fnv(fnv(kFnvStart, whole), "\n"), url);
  return paths::joined(folders::settingsFolder(),
                       AnsiText::fromBytes("sync-" + hex(key) + ".state"));
}

Status SyncState::load(const AnsiText& path) {
  *this = {};
  // No file means nothing has been synced yet: a success with an empty state.
  if (!files::exists(path)) return Status::success();
  TextFileReader reader;
  if (const Status read = reader.open(path); !read.ok()) return read;
  const std::string text = reader.takeAll();
  size_t from = 0;
  bool first = true;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + from, end - from);
    if (line.ends_with('\r')) line.remove_suffix(1);
    from = end + 1;
    if (first) {
      if (line != kFirstLine)
        return Status::failure("the sync state is not one this program wrote");
      first = false;
      continue;
    }
    const std::vector<std::string_view> parts = fields(line);
    // A line of another kind or with another number of fields is skipped without a failure.
    if (parts[0] == "token" && parts.size() == 2) {
      syncToken = unescaped(parts[1]);
    } else if (parts[0] == "card" && parts.size() == 6) {
      SyncedCard& card = cards[AnsiText::fromBytes(unescaped(parts[5]))];
      card.href = unescaped(parts[1]);
      card.etag = unescaped(parts[2]);
      card.uid = unescaped(parts[3]);
      card.hash = std::strtoull(std::string(parts[4]).c_str(), nullptr, 16);
    }
  }
  return Status::success();
}

Status SyncState::save(const AnsiText& path) const {
  folders::make(paths::folderOf(path));
  AtomicFileWriter out(path);
  out.writeLine(kFirstLine);
  out.writeLine("token\t" + escaped(syncToken));
  // load reads these fields by position, so their order must change in both places together. The
  // hash goes unescaped, being hex digits only.
  for (const auto& [name, card] : cards)
    out.writeLine("card\t" + escaped(card.href) + '\t' + escaped(card.etag) + '\t' +
                  escaped(card.uid) + '\t' + hex(card.hash) + '\t' + escaped(name.bytes()));
  return out.commit();
}

}  // namespace vardelo
