#pragma once

#include <string>
#include <utility>

namespace vardelo {

// What became of something that may fail: success, or the reason it failed, in UTF-8 and
// ready to be shown to a person (the system's own message, or one of the program's texts).
// A value that may fail is given through a parameter, beside the status. There is no
// conversion to bool: ok() says which it is.
class [[nodiscard]] Status {
 public:
  static Status success() { return Status(); }
  static Status failure(std::string reason) { return Status(std::move(reason)); }

  bool ok() const { return ok_; }
  // Empty on success.
  const std::string& reason() const { return reason_; }

 private:
  Status() = default;
  explicit Status(std::string reason) : ok_(false), reason_(std::move(reason)) {}

  bool ok_ = true;
  std::string reason_;
};

}  // namespace vardelo
