// The settings file reader over any bytes, and the writer over what it reads: the input is
// the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "card/settings_file.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

namespace vardelo {
namespace {

// The first two lines of a text file, each without its LF and the CR before it.
SettingsLines firstTwoLines(std::string_view bytes) {
  AnsiText lines[2];
  for (AnsiText& line : lines) {
    const std::size_t end = bytes.find('\n');
    line.assign(AnsiView::fromBytes(bytes.substr(0, end)));
    if (end == std::string_view::npos) {
      bytes = {};
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bytes.remove_prefix(end + 1);
  }
  return {lines[0], lines[1]};
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  static const std::string path = fuzz::scratchPath(kSettingsFileName);
  static const std::string missing = fuzz::scratchPath("missing.ini");
  static const AnsiText ansiPath = ansi(path);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::writeFileBytes(path, bytes);

  // Any bytes give the file's first two lines, whole, commas included.
  const SettingsLines lines = readSettingsFile(ansiPath);
  const SettingsLines expected = firstTwoLines(bytes);
  CHECK(lines.folder == expected.folder);
  CHECK(lines.fileName == expected.fileName);

  // Written back, the two lines read the same, each ended by CR LF, with no temporary file
  // left behind.
  CHECK(writeSettingsFile(ansiPath, lines).ok());
  CHECK(fuzz::scratchEntries() == 1);
  CHECK(fuzz::readFileBytes(path) ==
        lines.folder.bytes() + "\r\n" + lines.fileName.bytes() + "\r\n");
  const SettingsLines again = readSettingsFile(ansiPath);
  CHECK(again.folder == lines.folder);
  CHECK(again.fileName == lines.fileName);

  // A missing file gives two empty lines.
  const SettingsLines none = readSettingsFile(ansi(missing));
  CHECK(none.folder.empty() && none.fileName.empty());
  return 0;
}
