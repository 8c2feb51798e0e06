#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "system/status.h"

namespace vardelo::cli {

// Says something on standard error, after the tool's name.
void complain(const std::string& message);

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

// Puts into data every byte of a stream to its end; fails when a read fails on the way.
Status readAll(std::FILE* stream, std::string& data);

// Writes everything, or fails: a full disk or a closed pipe is not a success. It writes
// straight to the descriptor, since the texts are large: no copy through the stream's buffer.
Status writeStandardOutput(std::string_view data);

}  // namespace vardelo::cli
