#include "system/descriptor_io.h"

#include <cerrno>

#include "system/file_host.h"

namespace vardelo {
namespace {

// Repeats one call while a signal interrupts it.
template <class Call>
ssize_t uninterrupted(Call call) {
  ssize_t n;
  do n = call();
  while (n < 0 && errno == EINTR);
  return n;
}

// Reads until size bytes or the end of the input, each read from offset when there is one.
ssize_t readUntilFull(int fd, char* data, size_t size, const off_t* offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = uninterrupted([&] {
      return offset ? fileHost().pread(fd, data + done, size - done,
                                       *offset + static_cast<off_t>(done))
                    : fileHost().read(fd, data + done, size - done);
    });
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

size_t writeAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n =
        uninterrupted([&] { return fileHost().write(fd, data.data() + done, data.size() - done); });
    // A write that takes nothing would take nothing again: no waiting on it forever.
    if (n == 0) errno = EIO;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

ssize_t readSome(int fd, char* data, size_t size) {
  return uninterrupted([&] { return fileHost().read(fd, data, size); });
}

ssize_t readFull(int fd, char* data, size_t size) { return readUntilFull(fd, data, size, nullptr); }

ssize_t readFullAt(int fd, char* data, size_t size, off_t offset) {
  return readUntilFull(fd, data, size, &offset);
}

}  // namespace vardelo
