#include "cli/set_password.h"

#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "card/edit_password.h"
#include "card/program_settings.h"
#include "cli/commands.h"

namespace vardelo::cli {
namespace {

// The longest password taken, in bytes of UTF-8. Buffers get this much space (and a byte for a
// CR) at once and never grow, so no copy of a password is left behind in freed memory.
constexpr size_t kLongestPassword = 1024;

// Ends the command: the reason, and that nothing was changed.
int refuse(const std::string& reason) {
  std::fprintf(stderr, "vardelo-cards: %s; the edit password is unchanged\n", reason.c_str());
  return kFailure;
}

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

// The terminal's settings while its echo is off, for the signal handler to put back.
termios savedTerminal;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Puts the terminal back, then lets the signal end the program as it would have.
void restoreTerminalAndRaise(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  ::raise(signal);  // SA_RESETHAND has made the default action current again
}

// Turns the echo of the terminal on standard input off while it lives, and back on however
// the command ends: by returning, or by a signal that ends the program.
class EchoOff {
 public:
  EchoOff() {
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
  ~EchoOff() {
    if (!saved_) return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

  // Whether the echo is off.
  bool off() const { return off_; }

 private:
  struct sigaction previous_[std::size(kEndingSignals)] = {};
  bool saved_ = false;
  bool off_ = false;
};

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

// Puts into bytes the Windows-1256 form of typed, which the window checks against the hash.
// Fails, saying why, when typed cannot be the edit password.
Status windows1256Of(std::string_view typed, std::string& bytes) {
  if (typed.empty()) return Status::failure("the edit password may not be empty");
  std::optional<AnsiText> converted = fromUtf8(typed);
  if (!converted)
    return Status::failure(
        "the password has a character that Windows-1256 cannot hold, or is not UTF-8");
  bytes.assign(converted->bytes());
  explicit_bzero(converted->data(), converted->size());
  return Status::success();
}

// Asks for the password on the terminal twice, unseen, and puts its Windows-1256 form into
// bytes.
Status askTwice(std::string& bytes) {
  const EchoOff echo;
  if (!echo.off()) return Status::failure("cannot turn off the echo of the terminal");
  SecretText first, second;
  std::fputs("New edit password: ", stderr);
  if (Status read = readLine(first.text()); !read.ok()) return read;
  if (Status converted = windows1256Of(first.text(), bytes); !converted.ok()) return converted;
  std::fputs("Once more: ", stderr);
  if (Status read = readLine(second.text()); !read.ok()) return read;
  if (first.text() != second.text()) return Status::failure("the two passwords differ");
  return Status::success();
}

// Reads the password, from a terminal or else as one line, into bytes in Windows-1256.
Status readNewPassword(std::string& bytes) {
  if (::isatty(STDIN_FILENO)) return askTwice(bytes);
  SecretText line;
  if (Status read = readLine(line.text()); !read.ok()) return read;
  return windows1256Of(line.text(), bytes);
}

}  // namespace

int runSetPassword() {
  ProgramSettings settings = ProgramSettings::load();
  const std::string where = toUtf8(settings.path());
  // Saving over a file that could not be read would lose its other settings.
  if (!settings.status().ok())
    return refuse("cannot use " + where + ": " + settings.status().reason());

  SecretText bytes;
  if (const Status read = readNewPassword(bytes.text()); !read.ok()) return refuse(read.reason());
  std::string hash;
  if (const Status made = hashPassword(bytes.text(), hash); !made.ok())
    return refuse(made.reason());
  if (!settings.setValue(kEditPasswordSetting, hash))
    return refuse("the hash of the password cannot be stored");
  if (const Status saved = settings.save(); !saved.ok())
    return refuse("cannot write " + where + ": " + saved.reason());
  std::fprintf(stderr, "vardelo-cards: the edit password was changed in %s\n", where.c_str());
  return kSuccess;
}

}  // namespace vardelo::cli
