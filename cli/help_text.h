// What vardelo-cards says of its own use, from the table of commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_table.h"

namespace vardelo::cli {

// The usage line that names neither command nor operand.
inline constexpr std::string_view kHelpOrVersion = "--help | --version";

// What --help prints, and a usage error after its message.
std::string usageText();

// What COMMAND --help prints.
std::string commandHelp(const Command& command);

// A command and its operands, as the usage lists it: "import FILE [IN]".
std::string commandTerm(const Command& command);

// The words of a text, as it is wrapped.
std::vector<std::string> wordsOf(std::string_view text);

}  // namespace vardelo::cli
