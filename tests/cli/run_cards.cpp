/*
 * Runs a program as a child process and returns its exit status with what it wrote. The input is
 * written to a file before the fork, the child points its standard descriptors at files in the
 * folder, and the parent reads the output only after waitpid, once the child has ended.
 */
#include "tests/cli/run_cards.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "tests/support/headless.h"

namespace vardelo::test {

Outcome runProgram(const std::string& program, const std::string& folder,
                   std::vector<std::string> args, const std::string& input) {
  const std::string in = folder + "/stdin", out = folder + "/stdout", err = folder + "/stderr";
  writeBytes(in, input);
  const pid_t child = ::fork();
  if (child == 0) {
    redirect(in, STDIN_FILENO, O_RDONLY);
    redirect(out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out), readBytes(err)};
}

Outcome runCards(const std::string& folder, std::vector<std::string> args,
                 const std::string& input) {
  return runProgram(VARDELO_CARDS, folder, std::move(args), input);
}

void redirect(const std::string& file, int target, int flags) {
  const int fd = ::open(file.c_str(), flags, 0600);
  ::dup2(fd, target);
  ::close(fd);
}

}  // namespace vardelo::test
