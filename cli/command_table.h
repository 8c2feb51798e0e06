// The commands of vardelo-cards: what each takes, what it says of itself and what runs it. The
// usage, the reading of the command line, --help, the manual page and the dispatch all read
// this one table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

namespace vardelo::cli {

struct Command {
  std::string_view name;
  CommandShape takes;
  std::string summary;            // its entry in the usage, in lower case
  std::vector<std::string> help;  // the paragraphs of its --help and of the manual page
  int (*run)(Request& request);   // gives the exit status
};

// Every command, in the order the usage lists them.
std::span<const Command> commands();

// The command of that name; none when there is none.
const Command* commandNamed(std::string_view name);

}  // namespace vardelo::cli
