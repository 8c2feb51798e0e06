#pragma once

#include <set>

#include "system/file_host.h"

namespace vardelo::test {

// The steps of reading and writing a file that a FailingFileHost can make fail.
enum class FileStep {
  Create,      // making the new file, with or without a name
  Write,       // a write of its bytes
  ShortWrite,  // a write that takes fewer bytes than asked; the next write fails, disk full
  SyncFile,    // flushing the new file to disk
  Close,       // closing the new file
  Rename,      // putting it in place of the old one
  SyncFolder,  // flushing the folder, which makes the rename durable
  Read,        // a read of a file's bytes, from where it stands or at an offset
};

// Forwards every call to the system, but makes the n-th call of one step fail with an errno.
// The failed call does nothing, except a close, which still frees its descriptor, and a short
// write, which writes half of what it was given.
class FailingFileHost : public SystemFileHost {
 public:
  // No step fails until failAt() says which.
  FailingFileHost() = default;
  FailingFileHost(FileStep step, int nth, int error) { failAt(step, nth, error); }
  void failAt(FileStep step, int nth, int error);
  // Every file made without a name is refused, as by a file system that cannot make them.
  void refuseUnnamedFiles() { unnamedRefused_ = true; }
  // Whether the chosen step came and failed.
  bool struck() const { return struck_; }

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* data, size_t size) override;
  ssize_t pread(int fd, void* data, size_t size, off_t offset) override;
  ssize_t write(int fd, const void* data, size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int rename(const char* from, const char* to) override;

 private:
  // Whether this call of the step is the one to fail; sets errno when it is.
  bool strikes(FileStep step);

  FileStep step_ = FileStep::Create;
  int nth_ = 0;  // 0: nothing fails
  int error_ = 0;
  int calls_ = 0;
  bool struck_ = false;
  bool unnamedRefused_ = false;
  bool diskFull_ = false;
  std::set<int> created_;
  std::set<int> folders_;
};

// Puts a host in place of the system's for the scope's lifetime.
class FileHostScope {
 public:
  explicit FileHostScope(FileHost& host) { setFileHost(&host); }
  ~FileHostScope() { setFileHost(nullptr); }
  FileHostScope(const FileHostScope&) = delete;
  FileHostScope& operator=(const FileHostScope&) = delete;
};

}  // namespace vardelo::test
