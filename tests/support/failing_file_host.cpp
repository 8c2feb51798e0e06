/*
 * Lets a test break one chosen file operation: each override asks strikes() whether its call is
 * the one to fail, and otherwise passes it to SystemFileHost. open() notes which descriptors are
 * new files and which are folders, and fsync() and close() use those notes to tell which step they
 * are.
 */
#include "tests/support/failing_file_host.h"

#include <fcntl.h>

#include <cerrno>

namespace vardelo::test {

void FailingFileHost::failAt(FileStep step, int nth, int error) {
  step_ = step;
  nth_ = nth;
  error_ = error;
  calls_ = 0;
  struck_ = false;
}

bool FailingFileHost::strikes(FileStep step) {
  // Calls of other steps are not counted. With nth 2, the first call makes calls_ 1 and passes,
  // the second fails, and the third passes again.
  if (step != step_ || nth_ == 0 || ++calls_ != nth_) return false;
  struck_ = true;
  errno = error_;
  return true;
}

int FailingFileHost::open(const char* path, int flags, mode_t mode) {
  // O_TMPFILE holds the bits of O_DIRECTORY, so it is told apart first.
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  if (unnamed && unnamedRefused_) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const bool creating = unnamed || (flags & O_CREAT) != 0;
  if (creating && strikes(FileStep::Create)) return -1;
  const int fd = SystemFileHost::open(path, flags, mode);
  if (fd >= 0 && creating) created_.insert(fd);
  if (fd >= 0 && !unnamed && (flags & O_DIRECTORY) != 0) folders_.insert(fd);
  return fd;
}

ssize_t FailingFileHost::read(int fd, void* data, size_t size) {
  if (strikes(FileStep::Read)) return -1;
  return SystemFileHost::read(fd, data, size);
}

ssize_t FailingFileHost::pread(int fd, void* data, size_t size, off_t offset) {
  if (strikes(FileStep::Read)) return -1;
  return SystemFileHost::pread(fd, data, size, offset);
}

ssize_t FailingFileHost::write(int fd, const void* data, size_t size) {
  if (diskFull_) {
    diskFull_ = false;
    errno = ENOSPC;
    return -1;
  }
  if (strikes(FileStep::Write)) return -1;
  // A single byte cannot be shortened, so it is not counted. Of 10 bytes, 5 are written and the
  // next write fails with ENOSPC.
  if (size > 1 && strikes(FileStep::ShortWrite)) {
    diskFull_ = true;
    return SystemFileHost::write(fd, data, size / 2);
  }
  return SystemFileHost::write(fd, data, size);
}

int FailingFileHost::fsync(int fd) {
  if (strikes(folders_.contains(fd) ? FileStep::SyncFolder : FileStep::SyncFile)) return -1;
  return SystemFileHost::fsync(fd);
}

int FailingFileHost::close(int fd) {
  // Forgotten at once, since the system may give the number to another file.
  const bool created = created_.erase(fd) > 0;
  folders_.erase(fd);
  const int result = SystemFileHost::close(fd);
  if (created && strikes(FileStep::Close)) return -1;
  return result;
}

int FailingFileHost::rename(const char* from, const char* to) {
  if (strikes(FileStep::Rename)) return -1;
  return SystemFileHost::rename(from, to);
}

}  // namespace vardelo::test
