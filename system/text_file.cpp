#include "system/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "system/descriptor_io.h"
#include "system/file_host.h"
#include "system/path.h"

namespace vardelo {
namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;
constexpr std::string_view kTemporaryHead = ".vardelo-";
constexpr std::string_view kTemporaryTail = ".tmp";
constexpr size_t kTemporaryDigits = 16;

// Why what is at a path, not being a regular file, is refused.
Status notRegularFile(mode_t mode) {
  return S_ISDIR(mode) ? Status::systemError(EISDIR, Failure::NotRegularFile)
                       : Status::failure("Not a regular file", Failure::NotRegularFile);
}

// Closes a file descriptor when it goes out of scope, unless it was closed already.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) fileHost().close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) fileHost().close(fd_);
    fd_ = fd;
  }
  // Hands the descriptor over, to be closed by its new holder.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and says whether the system took the data: some write errors show only here.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return fileHost().close(fd) == 0;
  }

 private:
  int fd_;
};

// What a path names once its links are followed: the file a read opens, and the one a write
// replaces, so that the link itself stays a link.
struct Target {
  std::string path;
  bool exists = false;
  mode_t mode = 0;
};

// Follows the links of a path one by one. Refused, with the reason: a link another user
// made, at any step, since in a folder others can write to it may point at any file of
// ours (the rule of the kernel's protected_symlinks); a link to nothing; a loop of links;
// and anything that is not a regular file (a folder, a device, a named pipe, a socket),
// which renaming over it would destroy and reading it could wait on forever.
Status findTarget(const std::string& path, Target& target) {
  target.path = path;
  for (int links = 0;; ++links) {
    struct stat info;
    if (fileHost().lstat(target.path.c_str(), &info) != 0) {
      if (errno != ENOENT) return Status::systemError(errno);
      if (links > 0)
        return Status::failure("Link to a file that does not exist", Failure::DanglingLink);
      return Status::success();  // a new file
    }
    if (S_ISLNK(info.st_mode) && info.st_uid != ::geteuid())
      return Status::failure("Link made by another user", Failure::ForeignLink);
    if (!S_ISLNK(info.st_mode)) {
      if (!S_ISREG(info.st_mode)) return notRegularFile(info.st_mode);
      target.exists = true;
      target.mode = info.st_mode;
      return Status::success();
    }
    if (links == kMostLinks) return Status::systemError(ELOOP);
    char named[PATH_MAX];
    const ssize_t n = fileHost().readlink(target.path.c_str(), named, sizeof named);
    if (n < 0) return Status::systemError(errno);
    if (n == sizeof named) return Status::systemError(ENAMETOOLONG);
    const std::string next(named, static_cast<size_t>(n));
    target.path = next.front() == '/' ? next : paths::joined(paths::folderOf(target.path), next);
  }
}

// Opens a regular file for reading into fd, which is then the caller's to close, through
// the links findTarget follows. The file at the end is opened without following a link,
// and non-blocking, so that a link or a named pipe put there since is refused rather than
// followed or waited on.
Status openRegularFile(const AnsiText& path, struct stat& info, int& fd) {
  Target target;
  if (Status found = findTarget(toUtf8(path), target); !found.ok()) return found;
  if (!target.exists) return Status::systemError(ENOENT);
  Descriptor file(
      fileHost().open(target.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0));
  if (file.get() < 0 || fileHost().fstat(file.get(), &info) != 0) return Status::systemError(errno);
  if (!S_ISREG(info.st_mode)) return notRegularFile(info.st_mode);
  fd = file.release();
  return Status::success();
}

// Reads an open file to its end. The buffer starts one byte larger than the expected size,
// so that a file of that size is read in one call and its end seen by the next.
bool readAll(int fd, size_t expectedSize, std::string& data) {
  data.resize(expectedSize + 1);
  size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    const ssize_t n = readSome(fd, data.data() + used, data.size() - used);
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  data.resize(used);
  return true;
}

// Whether a name is one this writer gives its new files: ".vardelo-", 16 hex digits, ".tmp".
bool isTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryHead.size() + kTemporaryDigits + kTemporaryTail.size() ||
      !name.starts_with(kTemporaryHead) || !name.ends_with(kTemporaryTail))
    return false;
  const std::string_view digits = name.substr(kTemporaryHead.size(), kTemporaryDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A path in the folder with a new name of that form.
std::string freshTemporaryName(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  char digits[kTemporaryDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
  return paths::joined(folder, std::string(kTemporaryHead) + digits + std::string(kTemporaryTail));
}

// Takes away the temporary files that writes cut short left in the folder. A write holds a
// lock on its file to the end, so the file of a write still going on, in this process or
// another, is left alone.
void removeStaleTemporaries(const std::string& folder) {
  std::vector<std::string> names;
  if (fileHost().listFolder(folder.c_str(), names) != 0) return;
  for (const std::string& name : names) {
    if (!isTemporaryName(name)) continue;
    const std::string path = paths::joined(folder, name);
    const Descriptor file(
        fileHost().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    struct stat info;
    if (file.get() >= 0 && fileHost().fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
        fileHost().flock(file.get(), LOCK_EX | LOCK_NB) == 0)
      fileHost().unlink(path.c_str());
  }
}

// The new file of a write until it takes the target's place. It is made without a name
// where the file system allows it, so that a write cut short leaves nothing behind, and is
// named only just before the rename; elsewhere it is a hidden file with a fresh name. A
// name that is not moved over the target is taken away.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string folder) : folder_(std::move(folder)) {}
  ~TemporaryFile() {
    if (!path_.empty()) fileHost().unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return file_.get(); }
  // False with errno set when no file could be made. Made with mode 0666 so that the user's
  // umask decides, as for any new file.
  bool create() {
    // An unnamed file is named through /proc: without it, only a named file will do.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    if (canName)
      file_.reset(fileHost().open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!canName || (file_.get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR))) createNamed();
    if (file_.get() < 0) return false;
    // Held to the end through a second descriptor, which outlives the checked close.
    fileHost().flock(file_.get(), LOCK_EX | LOCK_NB);
    lock_.reset(fileHost().dup(file_.get()));
    return true;
  }
  // Gives an unnamed file its name in the folder; a named one has it already.
  bool name() {
    if (!path_.empty()) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string path = freshTemporaryName(folder_);
      if (fileHost().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) ==
          0) {
        path_ = path;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }
  bool close() { return file_.close(); }
  bool moveOver(const std::string& target) {
    if (fileHost().rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  void createNamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string path = freshTemporaryName(folder_);
      file_.reset(fileHost().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (file_.get() >= 0) path_ = path;
      if (file_.get() >= 0 || errno != EEXIST) return;
    }
  }

  std::string folder_;
  std::string path_;  // empty while the file has no name, and once it is in place
  Descriptor file_;
  Descriptor lock_;
};

// Makes a rename durable. False with errno set when it may not be: the new file is in place,
// but a power cut could bring the old one back. A file system that cannot flush a folder at
// all keeps the rename as well as it can, and that is no failure.
bool syncFolder(const std::string& folder) {
  const Descriptor fd(fileHost().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  return fd.get() >= 0 &&
         (fileHost().fsync(fd.get()) == 0 || errno == EINVAL || errno == EOPNOTSUPP);
}

}  // namespace

Status TextFileReader::open(const AnsiText& path) {
  data_.clear();
  pos_ = 0;
  struct stat info;
  int fd = -1;
  if (Status opened = openRegularFile(path, info, fd); !opened.ok()) return opened;
  const Descriptor file(fd);
  if (!readAll(file.get(), static_cast<size_t>(info.st_size), data_)) {
    const Status failed = Status::systemError(errno);
    data_.clear();
    return failed;
  }
  return Status::success();
}

MappedFile::~MappedFile() { unmap(); }

void MappedFile::unmap() {
  if (size_ > 0) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

Status MappedFile::open(const AnsiText& path) {
  unmap();
  struct stat info;
  int fd = -1;
  if (Status opened = openRegularFile(path, info, fd); !opened.ok()) return opened;
  const Descriptor file(fd);
  return open(file.get());
}

Status MappedFile::open(int fd) {
  unmap();
  struct stat info;
  if (fileHost().fstat(fd, &info) != 0) return Status::systemError(errno);
  if (!S_ISREG(info.st_mode)) return notRegularFile(info.st_mode);
  if (info.st_size == 0) return Status::success();  // nothing to map
  void* mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return Status::systemError(errno);
  data_ = static_cast<const char*>(mapped);
  size_ = static_cast<size_t>(info.st_size);
  return Status::success();
}

void MappedFile::letGo(std::string_view part) const {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(part.data());
  const uintptr_t end = begin + part.size();
  const uintptr_t first = (begin + page - 1) / page * page;
  const uintptr_t last = end / page * page;
  // A part outside the mapping is none of this file's.
  if (last <= first || begin < reinterpret_cast<uintptr_t>(data_) ||
      end > reinterpret_cast<uintptr_t>(data_) + size_)
    return;
  // Clean pages of a file: they are only dropped, and read in again if touched.
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

Status InputBytes::open(const AnsiText& path) {
  const Descriptor file(fileHost().open(toUtf8(path).c_str(), O_RDONLY | O_CLOEXEC, 0));
  if (file.get() < 0) return Status::systemError(errno);
  return open(file.get());
}

Status InputBytes::open(int fd) {
  bytes_ = {};
  read_.clear();
  struct stat info;
  if (fileHost().fstat(fd, &info) != 0) return Status::systemError(errno);
  if (S_ISDIR(info.st_mode)) return notRegularFile(info.st_mode);
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const Status mapped = mapped_.open(fd);
    bytes_ = mapped_.bytes();
    return mapped;
  }
  // A pipe or a device tells no size (nor does a file of /proc): the buffer starts at a
  // pipe's worth and grows.
  if (!readAll(fd, 64 * 1024 - 1, read_)) {
    const Status failed = Status::systemError(errno);
    read_.clear();
    return failed;
  }
  bytes_ = read_;
  return Status::success();
}

std::string_view nextLine(std::string_view data, size_t& pos) {
  const size_t start = pos;
  size_t end = data.find('\n', start);
  if (end == std::string_view::npos) {
    pos = end = data.size();
  } else {
    pos = end + 1;
    if (end > start && data[end - 1] == '\r') --end;
  }
  return data.substr(start, end - start);
}

std::optional<AnsiText> TextFileReader::readLine() {
  if (atEnd()) return std::nullopt;
  return AnsiText::fromBytes(nextLine(data_, pos_));
}

std::string TextFileReader::takeAll() {
  std::string all = std::move(data_);
  data_.clear();
  pos_ = 0;
  return all;
}

AnsiText TextFileReader::readChars(std::int64_t n) {
  if (n <= 0 || atEnd()) return AnsiText();
  const size_t count = std::min(static_cast<size_t>(n), data_.size() - pos_);
  AnsiText chars = AnsiText::fromBytes(data_.substr(pos_, count));
  pos_ += count;
  return chars;
}

size_t lineCount(std::string_view data) {
  if (data.empty()) return 0;
  // memchr runs in vector registers; a plain counting loop was many times slower.
  size_t breaks = 0;
  const char* end = data.data() + data.size();
  for (const char* p = data.data();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
    ++breaks;
  return data.back() == '\n' ? breaks : breaks + 1;
}

size_t TextFileReader::linesLeft() const {
  return atEnd() ? 0 : lineCount(std::string_view(data_).substr(pos_));
}

// The new file of a write, once it is made, and the file it is to replace.
struct AtomicFileWriter::NewFile {
  explicit NewFile(Target replaced)
      : target(std::move(replaced)), folder(paths::folderOf(target.path)), temp(folder) {}
  Target target;
  std::string folder;
  TemporaryFile temp;
};

AtomicFileWriter::AtomicFileWriter(AnsiText path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() = default;

Status AtomicFileWriter::start() {
  Target target;
  if (Status found = findTarget(toUtf8(path_), target); !found.ok()) return found;
  // A file its owner made read-only is not to be written, even though renaming over it
  // would succeed.
  if (target.exists && (target.mode & S_IWUSR) == 0) return Status::systemError(EACCES);
  auto file = std::make_unique<NewFile>(std::move(target));
  removeStaleTemporaries(file->folder);
  if (!file->temp.create()) return Status::systemError(errno);
  // The new file keeps the old one's permissions: a private address book stays private.
  if (file->target.exists) fileHost().fchmod(file->temp.fd(), file->target.mode & 07777);
  file_ = std::move(file);
  return Status::success();
}

Status AtomicFileWriter::flush() {
  if (status_.ok() && !file_) status_ = start();
  if (status_.ok() && writeAll(file_->temp.fd(), buffer_) != buffer_.size())
    status_ = Status::systemError(errno);
  buffer_.clear();
  return status_;
}

Status AtomicFileWriter::commit() {
  if (Status flushed = flush(); !flushed.ok()) return flushed;
  TemporaryFile& temp = file_->temp;
  if (fileHost().fsync(temp.fd()) != 0 || !temp.name() || !temp.close() ||
      !temp.moveOver(file_->target.path))
    return Status::systemError(errno);
  if (!syncFolder(file_->folder))
    return Status::failure(
        std::string("the new file is in place, but could not be flushed to disk: ") +
            std::strerror(errno),
        Failure::NotDurable);
  return Status::success();
}

}  // namespace vardelo
