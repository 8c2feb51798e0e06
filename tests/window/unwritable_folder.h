/*
 * Makes a folder refuse new files during a test: the constructor drops its write permission and,
 * if a probe file can still be created, sets the immutable flag; the destructor undoes both.
 */
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace vardelo::test {

// Nobody, not even the superuser, may create a file in the folder while it lives.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::string folder) : folder_(std::move(folder)) {
    ::chmod(folder_.c_str(), 0555);
    // The superuser passes over permission bits, so mode 0555 alone does not stop it.
    if (writable()) setImmutable(true);
  }
  ~UnwritableFolder() {
    // The flag goes first: an immutable folder refuses chmod too.
    setImmutable(false);
    ::chmod(folder_.c_str(), 0755);
  }
  bool writable() const {
    const std::string probe = folder_ + "/probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
  }

 private:
  void setImmutable(bool on) {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  std::string folder_;
};

}  // namespace vardelo::test
