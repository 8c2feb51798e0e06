// The built vardelo-cards run as a process, for the tests of its commands.
#pragma once

#include <string>
#include <vector>

namespace vardelo::test {

// How a run ended and what it wrote.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program with its standard input, output and error in files of folder, so that no
// pipe can fill up.
Outcome runProgram(const std::string& program, const std::string& folder,
                   std::vector<std::string> args, const std::string& input = "");

// Runs the built vardelo-cards so.
Outcome runCards(const std::string& folder, std::vector<std::string> args,
                 const std::string& input = "");

// Opens file with flags as the descriptor target, in a child about to run a program.
void redirect(const std::string& file, int target, int flags);

}  // namespace vardelo::test
