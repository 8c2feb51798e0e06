// The text file reader over any bytes: the low four bits of the first byte say how many of
// the next bytes pick the reads of a mixed pass, the rest of the input is the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/text_file.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

namespace vardelo {
namespace {

// The reads as the reader's comments describe them, over the bytes in memory.
class ReaderModel {
 public:
  explicit ReaderModel(std::string_view data) : data_(data) {}

  bool atEnd() const { return pos_ >= data_.size(); }
  std::size_t pos() const { return pos_; }

  // Up to the next LF, without the CR before it; the last line without one ends the file.
  std::optional<AnsiText> line() {
    if (atEnd()) return std::nullopt;
    return upTo("\n");
  }

  AnsiText chars(std::int64_t n) {
    if (n <= 0) return {};
    const AnsiText taken = AnsiText::fromBytes(data_.substr(pos_, static_cast<std::size_t>(n)));
    pos_ += taken.size();
    return taken;
  }

  std::size_t linesLeft() const {
    std::size_t lines = 0;
    for (std::size_t at = pos_; at < data_.size(); ++lines) {
      const std::size_t end = data_.find('\n', at);
      at = end == std::string_view::npos ? data_.size() : end + 1;
    }
    return lines;
  }

 private:
  AnsiText upTo(std::string_view ends) {
    const std::size_t end = data_.find_first_of(ends, pos_);
    AnsiText taken = AnsiText::fromBytes(data_.substr(pos_, end - pos_));
    pos_ = end == std::string_view::npos ? data_.size() : end + 1;
    if (end != std::string_view::npos && data_[end] == '\n' && !taken.empty() &&
        taken.back() == '\r')
      taken.pop_back();
    return taken;
  }

  std::string_view data_;
  std::size_t pos_ = 0;
};

TextFileReader openedOn(const std::string& path, std::string_view file) {
  TextFileReader reader;
  CHECK(reader.open(ansi(path)).ok());
  CHECK(reader.length() == static_cast<std::int64_t>(file.size()));
  CHECK(reader.atEnd() == file.empty());
  return reader;
}

// The text with the CR of every CR LF taken out.
std::string withoutCrBeforeLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  static const std::string path = fuzz::scratchPath("text.txt");
  const std::size_t picks = size == 0 ? 0 : std::min<std::size_t>(data[0] & 0xF, size - 1);
  const std::size_t fileStart = std::min(size, 1 + picks);
  const std::string_view reads(reinterpret_cast<const char*>(data) + 1, picks);
  const std::string_view file(reinterpret_cast<const char*>(data) + fileStart, size - fileStart);
  fuzz::writeFileBytes(path, file);

  // The lines, joined by LF, are the file without the CR of each CR LF and its last LF; as
  // many as linesLeft said.
  TextFileReader reader = openedOn(path, file);
  const std::size_t lines = reader.linesLeft();
  std::string joined;
  std::size_t count = 0;
  while (std::optional<AnsiText> line = reader.readLine()) {
    CHECK(line->find('\n') == AnsiText::npos);
    joined += (count++ == 0 ? "" : "\n") + line->bytes();
    CHECK(reader.linesLeft() == lines - count);
  }
  CHECK(count == lines);
  CHECK(reader.atEnd() && reader.linesLeft() == 0 && reader.readChars(1).empty());
  CHECK(joined + (!file.empty() && file.back() == '\n' ? "\n" : "") == withoutCrBeforeLf(file));

  // The characters, read in pieces of every size from one up, are the file.
  reader = openedOn(path, file);
  std::string chars;
  for (std::int64_t n = 1; !reader.atEnd(); ++n) chars += reader.readChars(n).bytes();
  CHECK(chars == file);

  // Lines, characters and counts mixed, as the bytes after the first pick them,
  // read as the model reads, until a round of them reads nothing more.
  reader = openedOn(path, file);
  ReaderModel model(file);
  for (std::size_t before = SIZE_MAX; !reads.empty() && model.pos() != before;) {
    before = model.pos();
    for (const char pick : reads) {
      const auto code = static_cast<unsigned char>(pick);
      switch (code % 3) {
        case 0:
          CHECK(reader.readLine() == model.line());
          break;
        case 1: {
          const std::int64_t n = (code >> 2) - 8;
          CHECK(reader.readChars(n) == model.chars(n));
          break;
        }
        default:
          CHECK(reader.linesLeft() == model.linesLeft());
          break;
      }
      CHECK(reader.atEnd() == model.atEnd());
    }
  }
  return 0;
}
