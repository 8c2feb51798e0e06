#include "cli/secret_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace vardelo::cli {
namespace {

// The terminal's settings while its echo is off, for the signal handler to put back.
termios savedTerminal;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Puts the terminal back, then lets the signal end the program as it would have.
void restoreTerminalAndRaise(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  ::raise(signal);  // SA_RESETHAND has made the default action current again
}

}  // namespace

static_assert(std::size(kEndingSignals) == 4, "EchoOff keeps the handler of each");

EchoOff::EchoOff() {
  saved_ = ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
  if (!saved_) return;
  struct sigaction restoring = {};
  restoring.sa_handler = restoreTerminalAndRaise;
  restoring.sa_flags = SA_RESETHAND;
  sigemptyset(&restoring.sa_mask);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    // A signal ignored by whoever started the program stays ignored.
    ::sigaction(kEndingSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &restoring, nullptr);
  }
  termios quiet = savedTerminal;
  quiet.c_lflag &= ~ECHO;
  quiet.c_lflag |= ECHONL;  // Enter still moves to the next line
  off_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
}
EchoOff::~EchoOff() {
  if (!saved_) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
}

// Reads one line of standard input into line, the line end (LF or CR LF) left out. It reads
// byte by byte so that no buffer of the standard library keeps a copy, and reads a line too
// long to the end, so that no rest of it is left on a terminal for the shell to run.
Status readLine(std::string& line) {
  line.clear();
  bool tooLong = false;
  for (;;) {
    char byte = 0;
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return Status::failure(std::string("cannot read the standard input: ") +
                             std::strerror(errno));
    if (n == 0 || byte == '\n') break;
    tooLong = tooLong || line.size() > kLongestPassword;
    if (!tooLong) line.push_back(byte);
    explicit_bzero(&byte, 1);
  }
  if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
  if (tooLong || line.size() > kLongestPassword)
    return Status::failure("the password is longer than " + std::to_string(kLongestPassword) +
                           " bytes");
  return Status::success();
}

}  // namespace vardelo::cli
