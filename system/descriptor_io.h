#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace vardelo {

// Reads and writes of an open descriptor through the file host, carried on through the
// interruptions of signals and the short reads and writes of pipes, terminals and full
// disks, which a single call leaves to its caller.

// Writes all of data to fd: how many bytes went, all of them unless a write failed, errno
// then telling why.
size_t writeAll(int fd, std::string_view data);

// One read of up to size bytes into data: how many came, 0 at the end of the input, -1 with
// errno when the read failed.
ssize_t readSome(int fd, char* data, size_t size);

// Reads size bytes into data, fewer only at the end of the input: how many came, or -1 with
// errno when a read failed.
ssize_t readFull(int fd, char* data, size_t size);

// As readFull, from the offset of a file, without moving the descriptor's own.
ssize_t readFullAt(int fd, char* data, size_t size, off_t offset);

}  // namespace vardelo
