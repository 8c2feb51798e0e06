/*
 * Runs a program as a child process and hands back how it ended and all it wrote. The fixture
 * writes the input to a file in the temporary home, then forks; the child points its three
 * standard descriptors at files there and execs. The parent waits for the child to end before it
 * reads the output files, so the texts in the Outcome are complete.
 */
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace vardelo {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built vardelo-cards, or another program, with its standard input, output and
// error in files, so that no pipe can fill up; the settings folder is the test's.
class CliTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }

  Outcome run(std::vector<std::string> args, const std::string& input = "") {
    return runProgram(VARDELO_CARDS, std::move(args), input);
  }

  Outcome runProgram(const std::string& program, std::vector<std::string> args,
                     const std::string& input = "") {
    test::writeBytes(path("stdin"), input);
    const pid_t child = ::fork();
    if (child == 0) {
      redirect(path("stdin"), STDIN_FILENO, O_RDONLY);
      redirect(path("stdout"), STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
      redirect(path("stderr"), STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A run ended by a signal gives -1, which no exit code can equal; 127 is what the child exits
    // with when execv fails, so a program that cannot be started shows up there.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::readBytes(path("stdout")),
            test::readBytes(path("stderr"))};
  }

  static void redirect(const std::string& file, int target, int flags) {
    const int fd = ::open(file.c_str(), flags, 0600);
    ::dup2(fd, target);
    ::close(fd);
  }

  std::string confPath() const { return home_.settingsFolder() + "/vardelo.conf"; }

  test::TemporaryHome home_;
};

}  // namespace vardelo
