#include "text/ansi_text.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <unordered_map>

namespace vardelo {
namespace {

// The code page as tables, read from ICU once: a byte to its UTF-8 form, a code point back
// to its byte, and a byte to the byte of its case folding.
struct CodePage {
  std::array<std::string, 256> utf8;
  std::array<char16_t, 256> unicode;
  std::unordered_map<char32_t, unsigned char> bytes;
  // The byte of each code point below U+0800, the forms of one and two octets, or -1: most
  // of a text, Arabic letters included, is found without a look into the map.
  std::array<short, 0x800> belowU0800;
  std::array<unsigned char, 256> folded;

  CodePage() {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cp = ucnv_open("windows-1256", &status);
    if (U_FAILURE(status)) {
      std::fprintf(stderr, "vardelo: ICU has no windows-1256 converter\n");
      std::abort();
    }
    for (int b = 0; b < 256; ++b) {
      const char in = static_cast<char>(b);
      UChar out[4];
      status = U_ZERO_ERROR;
      const int32_t n = ucnv_toUChars(cp, out, 4, &in, 1, &status);
      char32_t code = (U_SUCCESS(status) && n == 1) ? out[0] : static_cast<char32_t>(b);
      utf8[static_cast<size_t>(b)] = encode(code);
      unicode[static_cast<size_t>(b)] = static_cast<char16_t>(code);
      bytes.emplace(code, static_cast<unsigned char>(b));
    }
    ucnv_close(cp);
    belowU0800.fill(-1);
    for (const auto& [code, byte] : bytes)
      if (code < 0x800) belowU0800[code] = byte;
    // A letter whose folded form the code page lacks stands for itself.
    for (int b = 0; b < 256; ++b) {
      const auto found = bytes.find(
          static_cast<char32_t>(u_foldCase(unicode[static_cast<size_t>(b)], U_FOLD_CASE_DEFAULT)));
      folded[static_cast<size_t>(b)] =
          found == bytes.end() ? static_cast<unsigned char>(b) : found->second;
    }
  }

  static std::string encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
  }
};

const CodePage& codePage() {
  static const CodePage table;
  return table;
}

// The next code point of a UTF-8 text, or -1 when the bytes are not valid UTF-8. Inline: it
// is asked of every character of every text an import reads.
inline long nextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  // Two octets, as every Arabic letter is: nothing more to check.
  if (lead >= 0xC2 && lead < 0xE0 && i + 1 < s.size() && (byte(i + 1) & 0xC0) == 0x80) {
    i += 2;
    return (static_cast<long>(lead & 0x1F) << 6) | (byte(i - 1) & 0x3F);
  }
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0 || lead >= 0xF5 || i + static_cast<size_t>(extra) >= s.size()) return -1;
  long code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + static_cast<size_t>(k));
    if ((c & 0xC0) != 0x80) return -1;
    code = (code << 6) | (c & 0x3F);
  }
  // Only the shortest form of a character counts: "\xE0\x80\xAE" is not a ".".
  static constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return -1;
  i += static_cast<size_t>(extra) + 1;
  return code;
}

// The byte of the code page for a character, or -1 when it has none.
int byteOf(const CodePage& cp, long code) {
  if (code < 0x800) return cp.belowU0800[static_cast<size_t>(code)];
  const auto found = cp.bytes.find(static_cast<char32_t>(code));
  return found == cp.bytes.end() ? -1 : found->second;
}

}  // namespace

std::string toUtf8(AnsiView ansi) {
  const CodePage& cp = codePage();
  std::string out;
  out.reserve(ansi.size() * 2);
  for (const char c : ansi) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      out += cp.utf8[b];
  }
  return out;
}

size_t appendHeldFromUtf8(std::string_view utf8, AnsiText& out) {
  const CodePage& cp = codePage();
  // One byte at most for each octet: written in place, then cut to size.
  size_t n = out.size();
  out.resize(n + utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out[n++] = utf8[i++];
      continue;
    }
    size_t next = i;
    const long code = nextCodePoint(utf8, next);
    const int byte = code < 0 ? -1 : byteOf(cp, code);
    if (byte < 0) break;
    out[n++] = static_cast<char>(byte);
    i = next;
  }
  out.resize(n);
  return i;
}

bool appendFromUtf8(std::string_view utf8, AnsiText& out) {
  return appendHeldFromUtf8(utf8, out) == utf8.size();
}

AnsiText fromUtf8Replacing(std::string_view utf8) {
  const CodePage& cp = codePage();
  AnsiText out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out.push_back(utf8[i++]);
      continue;
    }
    const long code = nextCodePoint(utf8, i);
    if (code < 0) ++i;  // a byte that begins no character
    const int byte = code < 0 ? -1 : byteOf(cp, code);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

std::optional<AnsiText> fromUtf8(std::string_view utf8) {
  AnsiText out;
  if (!appendFromUtf8(utf8, out)) return std::nullopt;
  return out;
}

size_t validUtf8Length(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t start = i;
    if (nextCodePoint(text, i) < 0) return start;
  }
  return i;
}

std::string_view utf8Of(unsigned char byte) { return codePage().utf8[byte]; }

char16_t unicodeOf(unsigned char byte) { return codePage().unicode[byte]; }

std::optional<unsigned char> byteOf(char32_t character) {
  const int byte = byteOf(codePage(), static_cast<long>(character));
  if (byte < 0) return std::nullopt;
  return static_cast<unsigned char>(byte);
}

AnsiText foldCase(AnsiView text) {
  const CodePage& cp = codePage();
  AnsiText out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i)
    out[i] = static_cast<char>(cp.folded[static_cast<unsigned char>(text[i])]);
  return out;
}

AnsiText ansi(std::string_view utf8Literal) {
  std::optional<AnsiText> text = fromUtf8(utf8Literal);
  if (!text) {
    std::fprintf(stderr, "vardelo: a literal has no Windows-1256 form\n");
    std::abort();
  }
  return *text;
}

void PrintTo(const AnsiText& text, std::ostream* out) { PrintTo(AnsiView(text), out); }

void PrintTo(AnsiView text, std::ostream* out) { *out << '"' << toUtf8(text) << '"'; }

}  // namespace vardelo
