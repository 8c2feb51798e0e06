#pragma once

#include <chrono>

#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// An exclusive advisory lock that every writer of one file takes before it reads the file
// and writes it again, so that two writers never work from the same old content. It is held
// on a hidden lock file beside the file, ".NAME.lock": the file itself is replaced by a
// rename at each write, and a lock on it would stay with the old inode.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the file at path, waiting for another holder up to patience. Fails
  // when the lock file cannot be made (the folder is gone or read-only), is not a regular
  // file (a link planted in its place is not followed), or the lock stayed taken.
  Status take(const AnsiText& path, std::chrono::milliseconds patience = std::chrono::seconds(10));
  void release();

 private:
  int fd_ = -1;
};

// The lock file of the file at path.
AnsiText lockFileOf(const AnsiText& path);

}  // namespace vardelo
