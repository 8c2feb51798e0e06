// Programs the tests run beside themselves, each from an argument vector, never a shell line:
// no text of a test's ever becomes a command.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace vardelo::test {

// The program of that name in the first absolute folder of PATH that has it, empty when none
// has: a relative folder would let the working folder decide what runs.
std::string findProgram(const std::string& name);

// How a program run to its end ended, and what it wrote.
struct Finished {
  int exitStatus = -1;  // -1 when a signal ended it or it could not be run
  std::string out;
  std::string err;
};

// Runs argv[0] (a path) to its end with input on its standard input: what may hold a password
// goes there, since any user can read a command line.
Finished runToEnd(const std::vector<std::string>& argv, const std::string& input = "");

// A program started in the background, its standard output and errors written to a log file,
// its standard input empty. It inherits no descriptor of the test's, and it is killed when the
// thread that started it ends, so that a test that dies leaves no server behind.
class ChildProcess {
 public:
  // Throws std::runtime_error when no process can be made.
  ChildProcess(const std::vector<std::string>& argv, const std::string& logFile);
  ~ChildProcess() { end(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether it still runs; one that ended by itself is reaped here.
  bool running();
  // Asks it to end (SIGTERM), and kills it (SIGKILL) when it has not within grace; returns
  // once it is reaped. Safe from any thread, and more than once.
  void end(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  std::mutex mutex_;
  pid_t pid_ = -1;  // -1 once reaped, so that a number the system gives again is never signalled
};

}  // namespace vardelo::test
