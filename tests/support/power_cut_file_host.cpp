/*
 * Runs a program's file calls on the real system while recording what one folder would hold after
 * a power loss, then puts the folder into that state. The overrides pass their work to step(),
 * which counts calls, refuses them once the power is gone and runs cut() at the chosen count. The
 * durable state is two maps joined by file number: an fsync of the folder renews names to numbers,
 * an fsync of a file renews numbers to bytes.
 */
#include "tests/support/power_cut_file_host.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vardelo::test {
namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

PowerCutFileHost::PowerCutFileHost(std::string folder) : folder_(std::move(folder)) {
  struct stat info;
  if (::stat(folder_.c_str(), &info) == 0) folderInode_ = {info.st_dev, info.st_ino};
  syncFolder();
  // Needs syncFolder() to have run: it gives out the numbers under which the starting bytes are
  // kept.
  for (const auto& [name, file] : durableNames_)
    durableBytes_[file] = bytesOf(folder_ + "/" + name);
}

template <class Call>
auto PowerCutFileHost::step(Call call) -> decltype(call()) {
  if (cut_) {
    errno = EIO;
    return -1;
  }
  const auto result = call();
  // The count is raised before the test, so a cutAfter_ of 0 never matches. With 3, the third call
  // takes effect, cut() runs and the caller gets -1; calls refused after that are not counted.
  if (++calls_ != cutAfter_) return result;
  cut();
  // Set after cut(), whose own file work may change errno.
  errno = EIO;
  return -1;
}

int PowerCutFileHost::fileOf(const Inode& inode) {
  // With lastFile_ at 4, an unknown inode gets 5 and lastFile_ follows; a known one keeps its
  // number.
  const auto [at, added] = files_.try_emplace(inode, lastFile_ + 1);
  if (added) ++lastFile_;
  return at->second;
}

void PowerCutFileHost::syncFile(int fd, const Inode& inode) {
  // The program's descriptor may be for writing only: the bytes are read through another.
  durableBytes_[fileOf(inode)] = bytesOf("/proc/self/fd/" + std::to_string(fd));
}

void PowerCutFileHost::syncFolder() {
  // Rebuilt from nothing, so that names unlinked or renamed away since the last sync drop out.
  durableNames_.clear();
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    struct stat info;
    if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
      durableNames_[entry.path().filename().string()] = fileOf({info.st_dev, info.st_ino});
  }
}

void PowerCutFileHost::cut() {
  if (cut_) return;
  cut_ = true;
  // Removing the files first gives the restored ones new inodes, so descriptors still open on the
  // old files cannot change them.
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    if (std::filesystem::is_regular_file(entry.symlink_status()))
      std::filesystem::remove(entry.path());
  for (const auto& [name, file] : durableNames_) {
    std::ofstream out(folder_ + "/" + name, std::ios::binary);
    if (const auto bytes = durableBytes_.find(file); bytes != durableBytes_.end())
      out << bytes->second;
  }
}

int PowerCutFileHost::open(const char* path, int flags, mode_t mode) {
  // O_TMPFILE holds the bits of O_DIRECTORY, so it is told apart first.
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  int fd = -1;
  const int result = step([&] {
    if (unnamed && unnamedRefused_) {
      errno = EOPNOTSUPP;
      return -1;
    }
    struct stat info;
    // Looked up before the open, since afterwards a new file and an old one look alike.
    const bool made = unnamed || ((flags & O_CREAT) != 0 && ::lstat(path, &info) != 0);
    fd = SystemFileHost::open(path, flags, mode);
    // Always a new number, not fileOf(): the inode may have belonged to a deleted file whose bytes
    // a durable name still needs.
    if (fd >= 0 && made && ::fstat(fd, &info) == 0)
      files_[{info.st_dev, info.st_ino}] = ++lastFile_;
    return fd;
  });
  // Opened as the power went: the caller never learns of it.
  if (result < 0 && fd >= 0) SystemFileHost::close(fd);
  return result;
}

int PowerCutFileHost::fsync(int fd) {
  return step([&] {
    struct stat info;
    // A failed fsync records nothing, so the earlier durable state stands.
    if (SystemFileHost::fsync(fd) != 0 || ::fstat(fd, &info) != 0) return -1;
    const Inode inode{info.st_dev, info.st_ino};
    if (inode == folderInode_)
      syncFolder();
    else if (S_ISREG(info.st_mode))
      syncFile(fd, inode);
    return 0;
  });
}

int PowerCutFileHost::close(int fd) {
  // After the cut step() no longer runs its call, so the descriptor is freed here, once.
  if (cut_) SystemFileHost::close(fd);
  return step([&] { return SystemFileHost::close(fd); });
}

int PowerCutFileHost::dup(int fd) {
  int copy = -1;
  const int result = step([&] { return copy = SystemFileHost::dup(fd); });
  // The caller sees a failure and has no number to close, so the copy is closed for it.
  if (result < 0 && copy >= 0) SystemFileHost::close(copy);
  return result;
}

ssize_t PowerCutFileHost::read(int fd, void* data, size_t size) {
  return step([&] { return SystemFileHost::read(fd, data, size); });
}

ssize_t PowerCutFileHost::write(int fd, const void* data, size_t size) {
  return step([&] { return SystemFileHost::write(fd, data, size); });
}

ssize_t PowerCutFileHost::pread(int fd, void* data, size_t size, off_t offset) {
  return step([&] { return SystemFileHost::pread(fd, data, size, offset); });
}

off_t PowerCutFileHost::lseek(int fd, off_t offset, int whence) {
  return step([&] { return SystemFileHost::lseek(fd, offset, whence); });
}

int PowerCutFileHost::ftruncate(int fd, off_t length) {
  return step([&] { return SystemFileHost::ftruncate(fd, length); });
}

int PowerCutFileHost::fcntl(int fd, int command, int argument) {
  return step([&] { return SystemFileHost::fcntl(fd, command, argument); });
}

int PowerCutFileHost::flock(int fd, int operation) {
  return step([&] { return SystemFileHost::flock(fd, operation); });
}

int PowerCutFileHost::fchmod(int fd, mode_t mode) {
  return step([&] { return SystemFileHost::fchmod(fd, mode); });
}

int PowerCutFileHost::fstat(int fd, struct stat* info) {
  return step([&] { return SystemFileHost::fstat(fd, info); });
}

int PowerCutFileHost::stat(const char* path, struct stat* info) {
  return step([&] { return SystemFileHost::stat(path, info); });
}

int PowerCutFileHost::lstat(const char* path, struct stat* info) {
  return step([&] { return SystemFileHost::lstat(path, info); });
}

ssize_t PowerCutFileHost::readlink(const char* path, char* buffer, size_t size) {
  return step([&] { return SystemFileHost::readlink(path, buffer, size); });
}

int PowerCutFileHost::linkat(int fromFolder, const char* from, int toFolder, const char* to,
                             int flags) {
  return step([&] { return SystemFileHost::linkat(fromFolder, from, toFolder, to, flags); });
}

// Leaves durableNames_ alone: until the folder is synced, the target name still leads to the old
// file's number and bytes.
int PowerCutFileHost::rename(const char* from, const char* to) {
  return step([&] { return SystemFileHost::rename(from, to); });
}

int PowerCutFileHost::unlink(const char* path) {
  return step([&] { return SystemFileHost::unlink(path); });
}

int PowerCutFileHost::mkdir(const char* path, mode_t mode) {
  return step([&] { return SystemFileHost::mkdir(path, mode); });
}

int PowerCutFileHost::listFolder(const char* path, std::vector<std::string>& names) {
  return step([&] { return SystemFileHost::listFolder(path, names); });
}

}  // namespace vardelo::test
