#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "card/codec.h"
#include "tests/cli/cli_fixture.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::redirect;

// vardelo-cards codec reading what a person types on a terminal, its output in a file.
class CodecTerminalTest : public CliTest {
 protected:
  // Types text and then one end of input (Ctrl-D); whether the run ended of itself, with
  // its status.
  bool runTyping(const std::string& text, int& status) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
      redirect(path("out"), STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
      redirect(path("err"), STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
      ::execl(VARDELO_CARDS, VARDELO_CARDS, "codec", "--key", "key", nullptr);
      ::_exit(127);
    }
    const std::string typed = text + "\x04";
    EXPECT_EQ(::write(terminal, typed.data(), typed.size()), ssize_t(typed.size()));
    // The echo comes back until the run closes the terminal (EIO); a run still waiting for
    // input after the guard's time is stopped.
    bool ended = false;
    for (;;) {
      char chunk[256];
      pollfd ready{terminal, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) break;
      if (::read(terminal, chunk, sizeof chunk) <= 0) {
        ended = true;
        break;
      }
    }
    if (!ended) ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ::close(terminal);
    return ended;
  }
};

// A terminal goes on after each end it gives: the run stops at the first, however short the
// text before it.
TEST_F(CodecTerminalTest, CodecEndsAtTheFirstEndOfInputTyped) {
  for (const std::string text : {"hi\n", "\n", "a line longer than a wrapper\n"}) {
    SCOPED_TRACE(text);
    int status = -1;
    ASSERT_TRUE(runTyping(text, status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readBytes(path("err"));
    EXPECT_EQ(readBytes(path("out")), codeur(ansi("key"), AnsiView::fromBytes(text)).bytes());
  }
}

}  // namespace
}  // namespace vardelo
