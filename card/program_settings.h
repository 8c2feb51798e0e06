#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/codec.h"
#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

inline constexpr const char* kProgramSettingsFileName = "vardelo.conf";
inline constexpr const char* kCodecKeySetting = "codec-key";

// Converts a codec key given in UTF-8 to Windows-1256; none when the codec cannot take it
// (empty, longer than 255 characters, or outside the code page).
std::optional<AnsiText> codecKeyFrom(std::string_view utf8);

// The program's own settings, stored in vardelo.conf beside the settings file: lines of
// key=value in UTF-8, blanks around the key and the value not counted. Lines it does not
// know, comments ("#") included, are written back as read.
class ProgramSettings {
 public:
  // The settings file in the settings folder.
  static ProgramSettings load();
  // The settings at path. A missing file gives the delivered values and is written with
  // them; a file that exists but cannot be read gives no value at all and is left alone.
  explicit ProgramSettings(AnsiText path);

  const AnsiText& path() const { return path_; }
  // A failure when the file could not be read or first written.
  const Status& status() const { return status_; }

  // The value of a key in UTF-8; the delivered value for a known key that the file lacks,
  // unless the file could not be read.
  std::optional<std::string> value(std::string_view key) const;
  // False, and nothing set, for a key or value that the file could not give back as it is:
  // an empty key, one with "=" or starting with "#", a line break, blanks at either end.
  bool setValue(std::string_view key, std::string_view utf8Value);
  // Writes every line by atomic replacement.
  Status save() const;

  // The codec key in Windows-1256; empty when the value set is not a key the codec takes
  // (empty, longer than 255 characters, or outside the code page).
  std::optional<AnsiText> codecKey() const;
  // The edit password's hash as set, for checkPassword; empty when the setting gives none.
  std::string editPasswordHash() const;

 private:
  // One line of the file: a setting, or (key empty) a line written back as it stands.
  struct Line {
    std::string key;
    std::string value;
  };
  // The last line of the key, or lines_.size() when there is none.
  size_t indexOf(std::string_view key) const;

  AnsiText path_;
  std::vector<Line> lines_;
  Status status_ = Status::success();
  bool readFailed_ = false;  // something is there that could not be read
};

}  // namespace vardelo
