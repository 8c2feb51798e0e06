#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace vardelo {
namespace {

std::string reason(int error) { return std::strerror(error); }

// Closes a file descriptor when it goes out of scope, unless it was closed already.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now and says whether the system took the data: some write errors show only here.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Reads an open file to its end. The buffer starts one byte larger than the expected size,
// so that a file of that size is read in one call and its end seen by the next.
bool readAll(int fd, size_t expectedSize, std::string& data) {
  data.resize(expectedSize + 1);
  size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  data.resize(used);
  return true;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A link is followed, so that the file it names is replaced and the link itself stays.
std::string resolvedTarget(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new, empty file with a fresh name in the folder; the name is set in tempPath.
// It is made with mode 0666 so that the user's umask decides, as for any new file.
int createTemporary(const std::string& folder, std::string& tempPath) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "/.vardelo-%016llx.tmp",
                  static_cast<unsigned long long>(random()));
    tempPath = folder + name;
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Makes a rename durable. The new file is in place whatever this gives, so a failure here
// is not a failure of the write.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool TextFileReader::open(const AnsiText& path) {
  data_.clear();
  pos_ = 0;
  error_.clear();
  // Non-blocking, so that a named pipe is refused rather than waited on.
  Descriptor file(::open(toUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info;
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
    error_ = reason(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error_ = S_ISDIR(info.st_mode) ? reason(EISDIR) : "Not a regular file";
    return false;
  }
  if (!readAll(file.get(), static_cast<size_t>(info.st_size), data_)) {
    error_ = reason(errno);
    data_.clear();
    return false;
  }
  return true;
}

std::optional<AnsiText> TextFileReader::readLine() {
  if (atEnd()) return std::nullopt;
  const size_t start = pos_;
  size_t end = data_.find('\n', start);
  if (end == std::string::npos) {
    pos_ = end = data_.size();
  } else {
    pos_ = end + 1;
    if (end > start && data_[end - 1] == '\r') --end;
  }
  return data_.substr(start, end - start);
}

std::optional<AnsiText> TextFileReader::readField() {
  if (atEnd()) return std::nullopt;
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
  const size_t start = pos_;
  size_t end = data_.find_first_of(",\n", start);
  if (end == std::string::npos) {
    pos_ = end = data_.size();
  } else {
    pos_ = end + 1;
    if (data_[end] == '\n' && end > start && data_[end - 1] == '\r') --end;
  }
  return data_.substr(start, end - start);
}

AnsiText TextFileReader::readChars(std::int64_t n) {
  if (n <= 0 || atEnd()) return AnsiText();
  const size_t count = std::min(static_cast<size_t>(n), data_.size() - pos_);
  AnsiText chars = data_.substr(pos_, count);
  pos_ += count;
  return chars;
}

size_t TextFileReader::linesLeft() const {
  if (atEnd()) return 0;
  // memchr runs in vector registers; a plain counting loop was many times slower.
  size_t breaks = 0;
  const char* end = data_.data() + data_.size();
  for (const char* p = data_.data() + pos_;
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
    ++breaks;
  return data_.back() == '\n' ? breaks : breaks + 1;
}

AtomicFileWriter::AtomicFileWriter(AnsiText path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() = default;

std::optional<std::string> AtomicFileWriter::commit() {
  const std::string target = resolvedTarget(toUtf8(path_));
  const std::string folder = folderOf(target);
  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  // A file its owner made read-only is not to be written, even though renaming over it
  // would succeed.
  if (replacing && S_ISREG(old.st_mode) && (old.st_mode & S_IWUSR) == 0) return reason(EACCES);

  std::string tempPath;
  Descriptor temp(createTemporary(folder, tempPath));
  if (temp.get() < 0) return reason(errno);
  // The new file keeps the old one's permissions: a private address book stays private.
  if (replacing) ::fchmod(temp.get(), old.st_mode & 07777);
  const bool done = writeAll(temp.get(), buffer_) && ::fsync(temp.get()) == 0 && temp.close() &&
                    ::rename(tempPath.c_str(), target.c_str()) == 0;
  if (!done) {
    const int error = errno;
    ::unlink(tempPath.c_str());
    return reason(error);
  }
  syncFolder(folder);
  return std::nullopt;
}

}  // namespace vardelo
