#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "system/status.h"

namespace vardelo::cli {

// Says something on standard error, after the tool's name.
void complain(const std::string& message);

// Appends a text of an input or a server as standard error shows it: a control character as
// "?", so that no text can move the cursor or end the line.
std::string& appendHarmless(std::string& out, std::string_view text);

// Says many things on standard error, each as complain() does, in writes of many lines at a
// time: a report of thousands of lines costs thousands of system calls otherwise.
class Complaints {
 public:
  Complaints() = default;
  ~Complaints();
  Complaints(const Complaints&) = delete;
  Complaints& operator=(const Complaints&) = delete;

  void add(const std::string& message);
  // Writes what is held.
  void flush();

 private:
  std::string held_;
};

// Standard output, which every command writes through: each write whole or failed, with
// the system's reason, since a full disk or a closed pipe is no success. It writes straight
// to the descriptor, since the texts are large: no copy through the stream's buffer. It
// looks at what the output is when first used, before anything is written, so that a run
// whose failure makes its output worthless can take back what it added to a file.
class StandardOutput {
 public:
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Fails with "cannot write the standard output: " and the reason.
  Status write(std::string_view data);
  // How many bytes it has written.
  std::uint64_t written() const { return written_; }
  // Whether info is of the output's file, when that is a regular file.
  bool isFile(const struct stat& info) const;
  // Takes back what was written, when the output is a regular file that the run only added
  // to; false when it cannot, and the output holds what was written.
  bool takeBack();

 private:
  friend StandardOutput& standardOutput();
  StandardOutput();

  struct stat file_ {};
  off_t offsetBefore_ = -1;
  bool appends_ = false;
  bool addsOnly_ = false;
  std::uint64_t written_ = 0;
};

// The process's one standard output.
StandardOutput& standardOutput();

// Writes data to standardOutput().
Status writeStandardOutput(std::string_view data);

}  // namespace vardelo::cli
