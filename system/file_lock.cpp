#include "system/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <thread>

#include "system/file_host.h"
#include "system/path.h"

namespace vardelo {

AnsiText lockFileOf(const AnsiText& path) {
  return paths::joined(paths::folderOf(path), '.' + paths::fileNameOf(path) + ansi(".lock"));
}

Status FileLock::take(const AnsiText& path, std::chrono::milliseconds patience) {
  release();
  // Never through a link: in a shared folder one could point the lock at another file.
  const int fd = fileHost().open(toUtf8(lockFileOf(path)).c_str(),
                                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  const Status notRegular =
      Status::failure("The lock file is not a regular file", Failure::UnusableLock);
  if (fd < 0 && errno == ELOOP)
    return Status::failure("The lock file is a link", Failure::UnusableLock);
  if (fd < 0) return errno == EISDIR ? notRegular : Status::systemError(errno);
  struct stat info;
  if (fileHost().fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    fileHost().close(fd);
    return notRegular;
  }
  // Polled rather than waited for, so that a holder that never lets go stops the wait.
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (fileHost().flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp) {
      const Status failed =
          errno == EWOULDBLOCK
              ? Status::failure("Another program is writing the file", Failure::Busy)
              : Status::systemError(errno);
      fileHost().close(fd);
      return failed;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  fd_ = fd;
  return Status::success();
}

void FileLock::release() {
  if (fd_ < 0) return;
  fileHost().close(fd_);  // closing lets go of the lock
  fd_ = -1;
}

}  // namespace vardelo
