#include "card/program_settings.h"

#include "card/edit_password.h"
#include "system/file_system.h"
#include "system/path.h"
#include "system/text_file.h"
#include "text/ascii.h"

namespace vardelo {
namespace {

// The Argon2id hash, made with interactive costs, of the password the program is delivered
// with; the password itself is kept nowhere.
constexpr std::string_view kDeliveredEditPasswordHash =
    "$argon2id$v=19$m=65536,t=2,p=1$gG2djEzcjjR6uKmM8UjE5A$"
    "bRG8JqUoZ2c9DkFhezXIPO1/oBlI8lS34bD70JrdWTI";

struct Delivered {
  std::string_view key;
  std::string_view value;
};
constexpr Delivered kDelivered[] = {
    {kCodecKeySetting, "§5"},
    {kEditPasswordSetting, kDeliveredEditPasswordHash},
};

}  // namespace

ProgramSettings ProgramSettings::load() {
  const AnsiText folder = folders::settingsFolder();
  folders::make(folder);  // a first load writes the delivered settings
  return ProgramSettings(paths::joined(folder, ansi(kProgramSettingsFileName)));
}

ProgramSettings::ProgramSettings(AnsiText path) : path_(std::move(path)) {
  TextFileReader reader;
  Status opened = reader.open(path_);
  if (opened.ok()) {
    // The file is in UTF-8: its lines are taken as bytes.
    while (std::optional<AnsiText> line = reader.readLine()) {
      const std::string_view text = line->bytes();
      const size_t equals = text.find('=');
      const std::string_view key =
          equals == std::string_view::npos ? std::string_view() : trimmed(text.substr(0, equals));
      if (key.empty() || key.front() == '#')
        lines_.push_back({std::string(), line->bytes()});
      else
        lines_.push_back({std::string(key), std::string(trimmed(text.substr(equals + 1)))});
    }
    return;
  }
  if (files::exists(path_)) {
    status_ = std::move(opened);
    readFailed_ = true;
    return;
  }
  for (const Delivered& setting : kDelivered) setValue(setting.key, setting.value);
  status_ = save();
}

size_t ProgramSettings::indexOf(std::string_view key) const {
  // A later line of a key overrides an earlier one.
  for (size_t i = lines_.size(); i-- > 0;)
    if (!lines_[i].key.empty() && lines_[i].key == key) return i;
  return lines_.size();
}

std::optional<std::string> ProgramSettings::value(std::string_view key) const {
  if (const size_t i = indexOf(key); i < lines_.size()) return lines_[i].value;
  // A file that could not be read may set anything: the delivered key would show its cards
  // as undecodable, and the delivered password would open what the person's own guards.
  if (readFailed_) return std::nullopt;
  for (const Delivered& setting : kDelivered)
    if (setting.key == key) return std::string(setting.value);
  return std::nullopt;
}

bool ProgramSettings::setValue(std::string_view key, std::string_view utf8Value) {
  const auto keepsAsIs = [](std::string_view text) {
    return trimmed(text) == text && text.find_first_of("\r\n") == std::string_view::npos;
  };
  if (key.empty() || key.front() == '#' || key.find('=') != std::string_view::npos ||
      !keepsAsIs(key) || !keepsAsIs(utf8Value))
    return false;
  if (const size_t i = indexOf(key); i < lines_.size())
    lines_[i].value = utf8Value;
  else
    lines_.push_back({std::string(key), std::string(utf8Value)});
  return true;
}

Status ProgramSettings::save() const {
  AtomicFileWriter writer(path_);
  for (const Line& line : lines_) {
    if (!line.key.empty()) {
      writer.write(line.key);
      writer.write("=");
    }
    writer.write(line.value);
    // A line is read up to its LF, less one CR before it: a line that ends in a CR of its
    // own needs one more to keep it.
    writer.write(line.value.ends_with('\r') ? "\r\n" : "\n");
  }
  return writer.commit();
}

std::optional<AnsiText> codecKeyFrom(std::string_view utf8) {
  std::optional<AnsiText> key = fromUtf8(utf8);
  if (!key || key->empty() || key->size() > kLongestCodecKey) return std::nullopt;
  return key;
}

std::optional<AnsiText> ProgramSettings::codecKey() const {
  return codecKeyFrom(value(kCodecKeySetting).value_or(std::string()));
}

std::string ProgramSettings::editPasswordHash() const {
  return value(kEditPasswordSetting).value_or(std::string());
}

}  // namespace vardelo
