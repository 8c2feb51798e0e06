// The card file reader over any bytes, and the writer over what it reads: the input is the
// file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "card/card_file.h"
#include "card/card_file_check.h"
#include "card/codec.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

namespace vardelo {
namespace {

// How many lines a text file holds: one for each LF, and one for a last line without it.
std::size_t linesIn(std::string_view bytes) {
  std::size_t lines = 0;
  for (const char c : bytes) lines += c == '\n' ? 1 : 0;
  return lines + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  static const std::string path = fuzz::scratchPath("contacts.hat");
  static const AnsiText ansiPath = ansi(path);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::writeFileBytes(path, bytes);

  // Any bytes read as cards: every pair of lines is one, none holds a line feed.
  const CardFileContent content = readCardFile(ansiPath);
  CHECK(content.state == CardFileState::Read);
  CHECK(content.titles.size() == content.bodies.size());
  CHECK(content.titles.size() == (linesIn(bytes) + 1) / 2);
  for (std::size_t i = 0; i < content.titles.size(); ++i) {
    CHECK(content.titles[i].find('\n') == AnsiText::npos);
    CHECK(content.bodies[i].find('\n') == AnsiText::npos);
  }

  // Any bytes get one verdict; the lines it names are lines of the file, each once, in order,
  // and a sound file is one whose every line decodes.
  const CodecKey key(ansi("§5"));
  const CardFileCheck check = checkCardFile(content, key);
  std::size_t named = 0;
  for (const DamagedLine& damaged : check.damaged) {
    CHECK(damaged.line > named && damaged.line <= content.lines);
    named = damaged.line;
  }
  CHECK(check.verdict == CardFileVerdict::Damaged || check.damaged.empty());
  if (check.sound()) {
    for (std::size_t i = 0; i < content.titles.size(); ++i)
      CHECK(decodes(key, content.titles[i]) && decodes(key, content.bodies[i]));
  }

  // Written back, the cards read the same, each line ended by CR LF, with no temporary file
  // left behind.
  CHECK(writeCardFile(ansiPath, content.titles, content.bodies).ok());
  CHECK(fuzz::scratchEntries() == 1);
  std::string expected;
  for (std::size_t i = 0; i < content.titles.size(); ++i)
    expected.append(content.titles[i].bytes())
        .append("\r\n")
        .append(content.bodies[i].bytes())
        .append("\r\n");
  CHECK(fuzz::readFileBytes(path) == expected);
  const CardFileContent again = readCardFile(ansiPath);
  CHECK(again.state == CardFileState::Read);
  CHECK(again.titles == content.titles);
  CHECK(again.bodies == content.bodies);

  // A card whose title holds a line feed is refused, and the file kept as it was.
  if (bytes.find('\n') != std::string_view::npos) {
    const AnsiText titles[] = {AnsiText::fromBytes(bytes)};
    const AnsiText bodies[] = {AnsiText()};
    CHECK(!writeCardFile(ansiPath, titles, bodies).ok());
    CHECK(fuzz::scratchEntries() == 1);
    CHECK(fuzz::readFileBytes(path) == expected);
  }
  return 0;
}
