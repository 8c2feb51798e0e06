#include "cli/codec_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "card/codec.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "system/descriptor_io.h"
#include "system/file_host.h"
#include "system/status.h"

namespace vardelo::cli {
namespace {

// Blocks of this size, in page-aligned buffers, measured fastest: a block stays in the cache
// from its read through the codec to its write.
constexpr std::size_t kBlockSize = 128 * 1024;
// How much of a pipe's input is held in memory; the rest of it goes to a temporary file.
constexpr std::size_t kSpoolInMemory = 1 << 20;

std::string lastError() { return std::strerror(errno); }

Status inputUnread() { return Status::failure("cannot read the standard input: " + lastError()); }
Status inputChanged() { return Status::failure("the standard input changed while it was read"); }

// What tells whether a text of size characters is wrapped, as isWrapped reads it: the text
// itself when it has at most two wrappers' worth of characters, which first then holds, else
// its first and its last wrapper's worth.
std::string endsOf(std::string_view first, std::string_view last, std::uint64_t size) {
  if (size <= 2 * kCodecWrapperLength) return std::string(first.substr(0, size));
  return std::string(first.substr(0, kCodecWrapperLength))
      .append(last.substr(0, kCodecWrapperLength));
}

// Page-aligned memory for one block or its result.
class Buffer {
 public:
  explicit Buffer(std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    data_.reset(static_cast<char*>(std::aligned_alloc(page, (size + page - 1) / page * page)));
    if (!data_) throw std::bad_alloc();
  }

  char* data() const { return data_.get(); }

 private:
  struct Free {
    void operator()(char* memory) const { std::free(memory); }
  };
  std::unique_ptr<char, Free> data_;
};

// The bytes of the text in order: first some held in memory, then those of a file
// descriptor, up to a count when the text's size is known, else to its end.
class Source {
 public:
  Source() = default;  // no bytes at all
  Source(std::string_view held, int fd, std::optional<std::uint64_t> left)
      : held_(held), fd_(fd), left_(left) {}

  // Reads the next bytes of the text into a block of up to size; got is how many, 0 at its
  // end.
  Status read(char* block, std::size_t size, std::size_t& got) {
    got = 0;
    if (!held_.empty()) {
      got = std::min(size, held_.size());
      std::memcpy(block, held_.data(), got);
      held_.remove_prefix(got);
      return Status::success();
    }
    if (fd_ < 0 || (left_ && *left_ == 0)) return Status::success();
    if (left_) size = static_cast<std::size_t>(std::min<std::uint64_t>(size, *left_));
    const ssize_t n = readSome(fd_, block, size);
    if (n < 0) return inputUnread();
    // A file that got shorter after its size and its ends were read.
    if (n == 0 && left_) return inputChanged();
    if (left_) *left_ -= static_cast<std::uint64_t>(n);
    got = static_cast<std::size_t>(n);
    return Status::success();
  }

 private:
  std::string_view held_;
  int fd_ = -1;
  std::optional<std::uint64_t> left_;
};

// The text to work: where its bytes come from, whether it is decoded, and its size, which
// decoding needs.
struct Text {
  Source source;
  bool wrapped = false;
  std::uint64_t size = 0;
};

// The text of a regular file from its offset, short of its size, read as it stands when the
// run begins: its ends first, then the rest from its start. Its later growth is not read, so a run
// that adds its output to its own input ends.
Status fileText(off_t start, off_t fileSize, Text& text) {
  const auto size = static_cast<std::uint64_t>(fileSize - start);
  // Up to two wrappers' worth from the start, and one from the end when there is more.
  char first[2 * kCodecWrapperLength];
  char last[kCodecWrapperLength];
  const auto firstLength = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof first));
  const std::size_t lastLength = size > sizeof first ? kCodecWrapperLength : 0;
  const ssize_t gotFirst = readFullAt(STDIN_FILENO, first, firstLength, start);
  if (gotFirst < 0) return inputUnread();
  const ssize_t gotLast =
      readFullAt(STDIN_FILENO, last, lastLength, start + static_cast<off_t>(size - lastLength));
  if (gotLast < 0) return inputUnread();
  if (static_cast<std::size_t>(gotFirst) != firstLength ||
      static_cast<std::size_t>(gotLast) != lastLength)
    return inputChanged();
  ::posix_fadvise(STDIN_FILENO, start, static_cast<off_t>(size), POSIX_FADV_SEQUENTIAL);
  const std::string ends =
      endsOf(std::string_view(first, firstLength), std::string_view(last, lastLength), size);
  text = Text{Source({}, STDIN_FILENO, size), isWrapped(AnsiView::fromBytes(ends)), size};
  return Status::success();
}

// The input of a pipe, or of anything that cannot be read from its end, held back before it
// is coded: its first characters, and, when the whole input must be read before any output,
// the rest; the first kSpoolInMemory bytes in memory and the others in an unnamed temporary
// file.
class Spool {
 public:
  Spool() = default;
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;
  ~Spool() {
    if (file_ >= 0) fileHost().close(file_);
  }

  // Reads as many characters as a wrapper has, or all there are when there are fewer: the
  // first thing read.
  Status readHead() {
    char head[kCodecWrapperLength];
    const ssize_t got = readFull(STDIN_FILENO, head, kCodecWrapperLength);
    if (got < 0) return inputUnread();
    endSeen_ = got < static_cast<ssize_t>(kCodecWrapperLength);
    return keep(head, static_cast<std::size_t>(got));
  }

  // Whether the head is a wrapper: then the text is wrapped or not as its end is.
  bool beginsWrapped() const {
    return isWrapped(AnsiView::fromBytes(std::string_view(memory_).substr(0, kCodecWrapperLength)));
  }

  // Keeps the rest of the input, after the head if it was read, to its end.
  Status readRest() {
    const Buffer chunk(kBlockSize);
    for (;;) {
      const ssize_t n = readSome(STDIN_FILENO, chunk.data(), kBlockSize);
      if (n < 0) return inputUnread();
      if (n == 0) return rewind();
      if (Status held = keep(chunk.data(), static_cast<std::size_t>(n)); !held.ok()) return held;
    }
  }

  std::uint64_t size() const { return memory_.size() + inFile_; }
  std::string ends() const { return endsOf(memory_, last_, size()); }

  // The head, then the rest of the input as it comes. A terminal gives an end each time it
  // is asked after one, so an input whose end came with its head is not read again.
  Source headThenInput() const {
    return Source(memory_, endSeen_ ? -1 : STDIN_FILENO, std::nullopt);
  }
  // All of the input that the spool holds, from its start.
  Source whole() const { return Source(memory_, file_, inFile_); }

 private:
  Status keep(const char* data, std::size_t size) {
    last_.append(data, size);
    last_.erase(0, last_.size() - std::min(last_.size(), kCodecWrapperLength));
    if (file_ < 0 && memory_.size() + size <= kSpoolInMemory) {
      memory_.append(data, size);
      return Status::success();
    }
    if (file_ < 0) {
      if (Status opened = openFile(); !opened.ok()) return opened;
    }
    if (writeAll(file_, std::string_view(data, size)) != size) {
      const std::string reason = lastError();
      return Status::failure("cannot keep the standard input aside in " + folder() + ": " + reason +
                             tip());
    }
    inFile_ += size;
    return Status::success();
  }

  static std::string folder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
  }

  static std::string tip() { return "; give it as a file instead: vardelo-cards codec < FILE"; }

  Status openFile() {
    // Unnamed: it goes with the run, however the run ends.
    file_ = fileHost().open(folder().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file_ >= 0) return Status::success();
    const std::string reason = lastError();
    return Status::failure("cannot make a temporary file in " + folder() + ": " + reason + tip());
  }

  Status rewind() {
    if (file_ < 0 || fileHost().lseek(file_, 0, SEEK_SET) == 0) return Status::success();
    const std::string reason = lastError();
    return Status::failure("cannot read back the temporary file in " + folder() + ": " + reason);
  }

  std::string memory_;
  int file_ = -1;
  std::uint64_t inFile_ = 0;
  bool endSeen_ = false;
  // The last characters so far, as many as a wrapper has.
  std::string last_;
};

// All of the input, read into the spool before any of it is coded.
Status spooledText(Spool& spool, Text& text) {
  if (Status read = spool.readRest(); !read.ok()) return read;
  text = Text{spool.whole(), isWrapped(AnsiView::fromBytes(spool.ends())), spool.size()};
  return Status::success();
}

// The text on a pipe. One that does not begin as a wrapper is encoded, whatever its end: it
// streams, after its head. One that begins as a wrapper is decoded only when it also ends
// as one. That is known only at its end, and nothing may be written before, so the whole
// text goes into the spool first, into memory only up to kSpoolInMemory.
Status pipeText(Spool& spool, Text& text) {
  if (Status read = spool.readHead(); !read.ok()) return read;
  if (spool.beginsWrapped()) return spooledText(spool, text);
  text = Text{spool.headThenInput(), false, 0};
  return Status::success();
}

// The text on standard input. A regular file is read from its current offset, as a read to
// the end would; one that tells no size past it (empty, or one of /proc, which tell none) is
// read as a pipe is, to its end. One that is also standard output goes whole into the spool
// first: else the run would read its own output back as input, or write over what it has
// still to read.
Status inputText(const StandardOutput& output, Spool& spool, Text& text) {
  struct stat input {};
  if (fileHost().fstat(STDIN_FILENO, &input) != 0) return inputUnread();
  if (S_ISREG(input.st_mode) && output.isFile(input)) return spooledText(spool, text);
  if (S_ISREG(input.st_mode)) {
    const off_t start = fileHost().lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (start >= 0 && start < input.st_size) return fileText(start, input.st_size, text);
  }
  return pipeText(spool, text);
}

// A failed run's output is worthless: it is taken back, or said to be partial.
int failure(const std::string& message, StandardOutput& output) {
  complain(message);
  const std::uint64_t written = output.written();
  if (written == 0) return kFailure;
  if (output.takeBack())
    complain("what was written to the standard output is taken back");
  else
    complain("the standard output holds a partial result: the " + std::to_string(written) +
             " bytes written before the failure are not the codec's result");
  return kFailure;
}

}  // namespace

int runStreamingCodec(const AnsiText& key) {
  StandardOutput& output = standardOutput();
  Spool spool;
  Text text;
  if (const Status found = inputText(output, spool, text); !found.ok())
    return failure(found.reason(), output);

  CodecStream codec =
      text.wrapped ? CodecStream::decoding(key, text.size) : CodecStream::encoding(key);
  const Buffer block(kBlockSize);
  const Buffer result(codec.maxOutputSize(kBlockSize));
  for (;;) {
    std::size_t got = 0;
    if (const Status read = text.source.read(block.data(), kBlockSize, got); !read.ok())
      return failure(read.reason(), output);
    char* end = result.data();
    const Status coded =
        got == 0 ? codec.finish(end) : codec.put(std::string_view(block.data(), got), end);
    if (!coded.ok()) return failure("the codec failed: " + coded.reason(), output);
    const std::string_view bytes(result.data(), static_cast<std::size_t>(end - result.data()));
    if (const Status written = output.write(bytes); !written.ok())
      return failure(written.reason(), output);
    if (got == 0) return kSuccess;
  }
}

}  // namespace vardelo::cli
