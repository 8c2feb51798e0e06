#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>

#include "system/file_host.h"

namespace vardelo::test {

// Forwards every call to the system, and keeps what a disk would hold of one folder if the
// power went: the strict model, in which nothing is durable without its own fsync. A file's
// bytes are durable as of its last fsync; the folder's names (made by open with O_CREAT, by
// linkat of an unnamed file, by rename, taken away by unlink or rename) as of the folder's
// last fsync. What the folder holds when the host is made counts as durable.
//
// cut() is the power cut: every later call fails with EIO, doing nothing but free the
// descriptor of a close, and the folder is put back to its durable state: a durable name
// that was renamed over holds its old bytes again, a name never made durable is gone, a
// file never synced is empty.
//
// Not modelled: the orderings that some file systems promise beyond it (ext4's data=ordered
// flushes a file's data before the rename that names it), files outside the folder,
// subfolders, links, permissions and times, and a sync that only partly reaches the disk.
class PowerCutFileHost : public SystemFileHost {
 public:
  explicit PowerCutFileHost(std::string folder);
  // The power goes right after the n-th call has been carried out, before its answer gets
  // back to the caller, which sees it fail; 0: only when cut() is called.
  void cutAfterCall(int n) { cutAfter_ = n; }
  void cut();
  // The calls made so far, counting the one the power went at.
  int calls() const { return calls_; }
  // Every file made without a name is refused, as by a file system that cannot make them.
  void refuseUnnamedFiles() { unnamedRefused_ = true; }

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

 private:
  using Inode = std::pair<dev_t, ino_t>;
  // Carries out one call of the program, unless the power is gone; the power goes after it
  // when it is the chosen one.
  template <class Call>
  auto step(Call call) -> decltype(call());
  // The host's own number for the file an inode is now, as inode numbers are used again.
  int fileOf(const Inode& inode);
  void syncFile(int fd, const Inode& inode);
  void syncFolder();

  std::string folder_;
  Inode folderInode_{};
  std::map<Inode, int> files_;
  int lastFile_ = 0;
  std::map<std::string, int> durableNames_;
  std::map<int, std::string> durableBytes_;  // a file never synced has none
  int cutAfter_ = 0;
  int calls_ = 0;
  bool cut_ = false;
  bool unnamedRefused_ = false;
};

}  // namespace vardelo::test
