#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace vardelo {

// The host's file calls, each named and shaped as the POSIX call it stands for: a failure
// gives -1 and sets errno. The file services (text files, atomic replacement, files by name,
// the program's folders, the reads and writes of open descriptors) reach the system only
// through here, so that a test can put a host in between that makes any step of a read or a
// write fail. The current folder and the table of mounted volumes are the process's state
// rather than files, and stay with the system; so do mere hints of how a file will be read.
class FileHost {
 public:
  virtual ~FileHost() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t read(int fd, void* data, size_t size) = 0;
  virtual ssize_t write(int fd, const void* data, size_t size) = 0;
  virtual ssize_t pread(int fd, void* data, size_t size, off_t offset) = 0;
  virtual off_t lseek(int fd, off_t offset, int whence) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  // Only the commands that take an int, or nothing, as their argument (F_GETFL, F_SETFL).
  virtual int fcntl(int fd, int command, int argument) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int dup(int fd) = 0;
  virtual int flock(int fd, int operation) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fstat(int fd, struct stat* info) = 0;
  virtual int stat(const char* path, struct stat* info) = 0;
  virtual int lstat(const char* path, struct stat* info) = 0;
  virtual ssize_t readlink(const char* path, char* buffer, size_t size) = 0;
  virtual int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  virtual int mkdir(const char* path, mode_t mode) = 0;
  // The names in a folder, without "." and "..", as opendir and readdir give them.
  virtual int listFolder(const char* path, std::vector<std::string>& names) = 0;
};

// Every call goes straight to the system.
class SystemFileHost : public FileHost {
 public:
  int open(const char* path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* data, size_t size) override;
  ssize_t write(int fd, const void* data, size_t size) override;
  ssize_t pread(int fd, void* data, size_t size, off_t offset) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int ftruncate(int fd, off_t length) override;
  int fcntl(int fd, int command, int argument) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int dup(int fd) override;
  int flock(int fd, int operation) override;
  int fchmod(int fd, mode_t mode) override;
  int fstat(int fd, struct stat* info) override;
  int stat(const char* path, struct stat* info) override;
  int lstat(const char* path, struct stat* info) override;
  ssize_t readlink(const char* path, char* buffer, size_t size) override;
  int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override;
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int mkdir(const char* path, mode_t mode) override;
  int listFolder(const char* path, std::vector<std::string>& names) override;
};

// The host the file services use: the system's, unless another was set.
FileHost& fileHost();
// Puts host in place of the system's for every later call; nullptr puts the system's back.
// The caller keeps host alive while it is in place.
void setFileHost(FileHost* host);

}  // namespace vardelo
