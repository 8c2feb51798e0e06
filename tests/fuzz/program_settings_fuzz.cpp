// vardelo.conf over any bytes: the input up to its first NUL is the file; after it come a
// key, a NUL and a value to set.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "card/edit_password.h"
#include "card/program_settings.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

namespace vardelo {
namespace {

using Values = std::map<std::string, std::optional<std::string>>;

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Every key that a line of the file names before its first "=", blanks around it taken off,
// and the keys the program knows.
std::set<std::string> keysNamedIn(std::string_view file) {
  std::set<std::string> keys = {kCodecKeySetting, kEditPasswordSetting};
  while (!file.empty()) {
    const std::string_view line = file.substr(0, file.find('\n'));
    if (const std::size_t equals = line.find('='); equals != std::string_view::npos)
      keys.emplace(trimmed(line.substr(0, equals)));
    file.remove_prefix(std::min(file.size(), line.size() + 1));
  }
  return keys;
}

Values valuesOf(const ProgramSettings& settings, const std::set<std::string>& keys) {
  Values values;
  for (const std::string& key : keys) values[key] = settings.value(key);
  return values;
}

// Whether the file can give a key or value back as it is: no line break, no blank at
// either end.
bool keptAsIs(std::string_view text) {
  return trimmed(text) == text && text.find_first_of("\r\n") == std::string_view::npos;
}

// The settings saved and read again: every key has the value it had, and saving those
// gives the same bytes.
void checkSavedAndReadBack(const ProgramSettings& settings, const std::set<std::string>& keys) {
  CHECK(settings.save().ok());
  CHECK(fuzz::scratchEntries() == 1);
  const std::string saved = fuzz::readFileBytes(toUtf8(settings.path()));
  const ProgramSettings again(settings.path());
  CHECK(again.status().ok());
  CHECK(valuesOf(again, keys) == valuesOf(settings, keys));
  CHECK(again.save().ok());
  CHECK(fuzz::readFileBytes(toUtf8(settings.path())) == saved);
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  static const std::string path = fuzz::scratchPath(kProgramSettingsFileName);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view file = input.substr(0, input.find('\0'));
  fuzz::writeFileBytes(path, file);

  ProgramSettings settings(ansi(path));
  CHECK(settings.status().ok());
  std::set<std::string> keys = keysNamedIn(file);
  checkSavedAndReadBack(settings, keys);
  if (file.size() == input.size()) return 0;

  // A value set is refused, and nothing changed, when the file could not give the key or
  // the value back; else it is the key's value, also once saved and read again.
  const std::string_view rest = input.substr(file.size() + 1);
  const std::string_view key = rest.substr(0, rest.find('\0'));
  const std::string_view value = rest.substr(std::min(rest.size(), key.size() + 1));
  const bool takes = !key.empty() && key.front() != '#' &&
                     key.find('=') == std::string_view::npos && keptAsIs(key) && keptAsIs(value);
  const Values before = valuesOf(settings, keys);
  CHECK(settings.setValue(key, value) == takes);
  Values expected = before;
  if (takes) {
    keys.emplace(key);
    expected[std::string(key)] = std::string(value);
  }
  CHECK(valuesOf(settings, keys) == expected);
  checkSavedAndReadBack(settings, keys);
  return 0;
}
