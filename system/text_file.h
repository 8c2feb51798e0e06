#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// Paths are Windows-1256 texts like every other text of the program; they are turned into
// the host's UTF-8 names only when a file is opened.

// The line of data that starts at pos, without its line break: a line ends at CR LF, or at
// a lone LF; a last line without a line break ends with the data. pos moves past it.
std::string_view nextLine(std::string_view data, size_t& pos);
// How many lines nextLine finds in data.
size_t lineCount(std::string_view data);

// A text file opened for sequential reading. The whole file is read when it is opened and
// the file closed at once, so nothing stays open between two events.
class TextFileReader {
 public:
  // Fails when the file is missing, cannot be read or is not a regular file, and when the
  // path goes through a symbolic link another user made: a link of the user's own is
  // followed. The kinds of failure are AtomicFileWriter's.
  Status open(const AnsiText& path);

  bool atEnd() const { return pos_ >= data_.size(); }
  std::int64_t length() const { return static_cast<std::int64_t>(data_.size()); }

  // One line without its line break. A line ends at CR LF, or at a lone LF; a last line
  // without a line break ends at the end of the file. Empty optional at the end.
  std::optional<AnsiText> readLine();
  // Up to n characters, line breaks included.
  AnsiText readChars(std::int64_t n);
  // How many lines readLine would still give, so that callers can reserve room for them.
  size_t linesLeft() const;
  // Every byte of the file, handed over: the reader is left at its end, holding nothing.
  std::string takeAll();

 private:
  std::string data_;
  size_t pos_ = 0;
};

// Every byte of what a path names, read as a command of the shell reads a file it is given:
// its links followed, and a pipe, a named pipe or a device read to its end as a regular file
// is. For inputs that are read and never written back; a folder is refused.
Status readInput(const AnsiText& path, std::string& data);
// The same of an open descriptor (standard input, say), which stays the caller's.
Status readInput(int fd, std::string& data);

// The bytes of a regular file, mapped for a reader that goes through them about once: each
// page is read in when first touched, and the pages read through may be let go, to be read
// in again from the file should they be touched once more. The file must keep its length
// while it is mapped.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // As TextFileReader::open.
  Status open(const AnsiText& path);
  // The file open at fd, which stays the caller's; NotRegularFile when it is none (a pipe, a
  // terminal).
  Status open(int fd);

  std::string_view bytes() const { return {data_, size_}; }
  // Lets go of the whole pages inside part, a part of bytes().
  void letGo(std::string_view part) const;

 private:
  void unmap();

  const char* data_ = nullptr;
  size_t size_ = 0;
};

// Writes a file in full and then puts it in place of the old one: the text goes to a new
// file in the same folder, is flushed to disk and renamed over the target, and the folder is
// flushed. Until the rename the old file stays as it was, and a write cut short by a crash
// leaves no file of its own behind; commit() succeeds only once the new file would outlive a
// power cut, and fails with the new file in place when the folder could not be flushed. A
// symbolic link of the user's own is written through to the file it names; the write is
// refused, and nothing written, for a link another user made at any step of the way
// (Failure::ForeignLink), a link to nothing (DanglingLink) and a target that is not a regular
// file (NotRegularFile). A writer dropped before its commit leaves the old file as it was.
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
  // Sends what was written so far on to the new file, made at the first flush, so that a long
  // text need not be held whole. Its failure is commit()'s too, and what is written after it
  // is dropped.
  Status flush();
  Status commit();

 private:
  struct NewFile;
  // Makes the new file beside the one it replaces.
  Status start();

  AnsiText path_;
  std::string buffer_;
  std::unique_ptr<NewFile> file_;
  Status status_ = Status::success();
};

}  // namespace vardelo
