/*
 * Passes the program's file calls on to the system, leaving results and errno to the caller.
 * Callers get the host from fileHost(), which reads one process-wide pointer that setFileHost()
 * can swap. Short transfers and EINTR are not handled here, so a caller that needs all its bytes
 * must loop.
 */
#include "system/file_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace vardelo {
namespace {

SystemFileHost systemHost;
// Atomic, so a swap on one thread and a lookup on another do not race. It does not own the host.
std::atomic<FileHost*> currentHost{&systemHost};

}  // namespace

int SystemFileHost::open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

ssize_t SystemFileHost::read(int fd, void* data, size_t size) { return ::read(fd, data, size); }

ssize_t SystemFileHost::write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}

ssize_t SystemFileHost::pread(int fd, void* data, size_t size, off_t offset) {
  return ::pread(fd, data, size, offset);
}

off_t SystemFileHost::lseek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}

int SystemFileHost::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int SystemFileHost::fcntl(int fd, int command, int argument) {
  return ::fcntl(fd, command, argument);
}

int SystemFileHost::fsync(int fd) { return ::fsync(fd); }

int SystemFileHost::close(int fd) { return ::close(fd); }

// Plain dup() would leave close-on-exec off in the copy; this command sets it, so the copy is not
// inherited across exec. The 0 permits any free descriptor number, the lowest being taken.
int SystemFileHost::dup(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

int SystemFileHost::flock(int fd, int operation) { return ::flock(fd, operation); }

int SystemFileHost::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int SystemFileHost::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }

int SystemFileHost::stat(const char* path, struct stat* info) { return ::stat(path, info); }

int SystemFileHost::lstat(const char* path, struct stat* info) { return ::lstat(path, info); }

ssize_t SystemFileHost::readlink(const char* path, char* buffer, size_t size) {
  return ::readlink(path, buffer, size);
}

int SystemFileHost::linkat(int fromFolder, const char* from, int toFolder, const char* to,
                           int flags) {
  return ::linkat(fromFolder, from, toFolder, to, flags);
}

int SystemFileHost::rename(const char* from, const char* to) { return ::rename(from, to); }

int SystemFileHost::unlink(const char* path) { return ::unlink(path); }

int SystemFileHost::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

int SystemFileHost::listFolder(const char* path, std::vector<std::string>& names) {
  DIR* folder = ::opendir(path);
  if (folder == nullptr) return -1;
  // Cleared only after the folder opens, so that failure leaves the caller's list untouched.
  names.clear();
  // The next readdir may overwrite the entry, hence the copying of each name.
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  return 0;
}

// A reference kept from before a swap still names the earlier host.
FileHost& fileHost() { return *currentHost.load(); }

void setFileHost(FileHost* host) { currentHost.store(host != nullptr ? host : &systemHost); }

}  // namespace vardelo
