// Secrets typed by a person: unseen on a terminal, one line on a pipe, and no copy of them
// left in memory once they are let go.
#pragma once

#include <signal.h>
#include <string.h>
#include <termios.h>

#include <cstddef>
#include <string>

#include "system/status.h"

namespace vardelo::cli {

// The longest password taken, in bytes of UTF-8. Buffers get this much space (and a byte for a
// CR) at once and never grow, so no copy of a password is left behind in freed memory.
constexpr size_t kLongestPassword = 1024;

// A text that holds a password: space for the longest one, its bytes wiped when it goes.
class SecretText {
 public:
  SecretText() { text_.reserve(kLongestPassword + 1); }
  ~SecretText() { explicit_bzero(text_.data(), text_.size()); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  std::string& text() { return text_; }

 private:
  std::string text_;
};

// Turns the echo of the terminal on standard input off while it lives, and back on however
// the command ends: by returning, or by a signal that ends the program.
class EchoOff {
 public:
  EchoOff();
  ~EchoOff();
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

  // Whether the echo is off.
  bool off() const { return off_; }

 private:
  struct sigaction previous_[4] = {};
  bool saved_ = false;
  bool off_ = false;
};

// Reads one line of standard input into line, the line end (LF or CR LF) left out. It reads
// byte by byte so that no buffer of the standard library keeps a copy, and reads a line too
// long to the end, so that no rest of it is left on a terminal for the shell to run.
Status readLine(std::string& line);

}  // namespace vardelo::cli
