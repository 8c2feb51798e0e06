#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ansi_text.h"

namespace vardelo {

// Paths are Windows-1256 texts like every other text of the program; they are turned into
// the host's UTF-8 names only when a file is opened.

// A text file opened for sequential reading. The whole file is read when it is opened and
// the file closed at once, so nothing stays open between two events.
class TextFileReader {
 public:
  // False when the file is missing, cannot be read or is not a regular file; the reason
  // is then in error().
  bool open(const AnsiText& path);
  const std::string& error() const { return error_; }

  bool atEnd() const { return pos_ >= data_.size(); }
  std::int64_t length() const { return static_cast<std::int64_t>(data_.size()); }

  // One line without its line break. A line ends at CR LF, or at a lone LF; a last line
  // without a line break ends at the end of the file. Empty optional at the end.
  std::optional<AnsiText> readLine();
  // Up to n characters, line breaks included.
  AnsiText readChars(std::int64_t n);
  // How many lines readLine would still give, so that callers can reserve room for them.
  size_t linesLeft() const;

 private:
  std::string data_;
  size_t pos_ = 0;
  std::string error_;
};

// Writes a file in full and then puts it in place of the old one: the text goes to a new
// file in the same folder, is flushed to disk and renamed over the target. Until commit()
// succeeds the old file stays as it was, and a write cut short by a crash leaves no file of
// its own behind. A link is written through to the file it names; a link to nothing, and a
// target that is not a regular file, are refused.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(AnsiText path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void reserve(size_t bytes) { buffer_.reserve(bytes); }
  void write(std::string_view text) { buffer_.append(text); }
  // A text followed by CR LF.
  void writeLine(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
  }
  // Empty on success; else the system's reason, in UTF-8.
  [[nodiscard]] std::optional<std::string> commit();

 private:
  AnsiText path_;
  std::string buffer_;
};

}  // namespace vardelo
