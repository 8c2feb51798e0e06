#pragma once

#include <cstring>
#include <string>
#include <utility>

namespace vardelo {

// The kinds of failure a caller may want to word in its own language; whatever else fails is
// Other, told by its reason alone.
enum class Failure {
  Other,
  ForeignLink,     // a symbolic link another user made, which is not followed
  NotRegularFile,  // a folder, a device, a named pipe or a socket where a file should be
  DanglingLink,    // a symbolic link to nothing
  NotDurable,      // written and in place, but not made safe from a power cut
  Busy,            // another program holds the file's lock
  UnusableLock,    // the lock file beside the file is a link or not a regular file
};

// What became of something that may fail: success, or the reason it failed, in UTF-8 and
// ready to be shown to a person (the system's own message, or one of the program's texts),
// with its kind and, for a failure of a system call, its error number, by which a caller
// may word it in its own language. A value that may fail is given through a parameter,
// beside the status. There is no conversion to bool: ok() says which it is.
class [[nodiscard]] Status {
 public:
  static Status success() { return Status(); }
  static Status failure(std::string reason, Failure kind = Failure::Other) {
    return Status(std::move(reason), kind);
  }
  // A system call failed with errno error: the system's message is the reason.
  static Status systemError(int error, Failure kind = Failure::Other) {
    Status failed(std::strerror(error), kind);
    failed.error_ = error;
    return failed;
  }

  bool ok() const { return ok_; }
  // Empty on success.
  const std::string& reason() const { return reason_; }
  // Other on success.
  Failure kind() const { return kind_; }
  // The errno of a failed system call; 0 on success and for the program's own reasons.
  int error() const { return error_; }
  // The same failure told after what was being done ("cannot write F: "), its kind and error
  // number kept, by which a caller may word it in its own language.
  Status after(const std::string& doing) const {
    Status told = *this;
    if (!ok_) told.reason_ = doing + reason_;
    return told;
  }
  // Whether what a write was given is in place: on success, and when only the flush that
  // would keep it through a power cut failed.
  bool inPlace() const { return ok_ || kind_ == Failure::NotDurable; }

 private:
  Status() = default;
  Status(std::string reason, Failure kind) : ok_(false), reason_(std::move(reason)), kind_(kind) {}

  bool ok_ = true;
  std::string reason_;
  Failure kind_ = Failure::Other;
  int error_ = 0;
};

}  // namespace vardelo
