// The command line of vardelo-cards after the command's name: what a command takes, and the
// reading of what it was given.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/status.h"
#include "text/ansi_text.h"
#include "text/text_search.h"

namespace vardelo::cli {

// What a command names on its command line, in the order it names them.
enum class Operand {
  File,        // FILE, a card file
  Text,        // TEXT, the text looked for
  OptionalIn,  // IN, read in place of standard input; it may be left out
  Url,         // URL, the address of a server's address book
};

// What a command takes on its command line.
struct CommandShape {
  std::vector<Operand> operands{};
  std::vector<std::string_view> formats{};  // the values of --format; none when it takes none
  bool takesHeader = false;                 // --header, with --format csv
  bool takesOutput = false;                 // -o OUT
  bool writesFile = false;                  // FILE is written, so it cannot be standard input
  bool takesAccount = false;                // --user NAME and --password-stdin
  // The codec key, from --key or vardelo.conf. A command that needs none and names no
  // operand takes no argument at all.
  bool needsKey = true;
};

// The values of --header.
inline constexpr std::string_view kHeaders[] = {"arabic", "google"};

// Items said as a list: "a, b or c" with the conjunction "or".
std::string listed(std::span<const std::string_view> items, std::string_view conjunction);

// The words of the usage line of a command of that shape, after its name, each to be kept
// whole when the line is wrapped: "FILE", "--format vcard|csv", "[--key KEY]".
std::vector<std::string> usageWords(const CommandShape& shape);
// The operands of a command as its usage names them: "FILE [IN]".
std::string operandWords(const CommandShape& shape);

// A command line that fits what its command takes, as the program holds it.
struct Request {
  AnsiText file;                   // FILE
  std::optional<TextSearch> text;  // TEXT
  std::optional<AnsiText> in;      // IN
  std::optional<AnsiText> out;     // -o OUT
  std::optional<std::string_view> format, header;
  std::optional<AnsiText> key;      // --key KEY; none when it was not given
  std::string url;                  // URL, in UTF-8
  std::optional<std::string> user;  // --user NAME, in UTF-8
  bool passwordStdin = false;       // --password-stdin
};

// Whether --help or -h stands among the arguments of a command, before any "--".
bool asksHelp(const std::vector<std::string_view>& args);

// Reads into request the arguments that follow the command's name; fails with the message of
// the usage error when they do not fit what the command takes.
Status readArguments(std::string_view command, const CommandShape& shape,
                     const std::vector<std::string_view>& args, Request& request);

}  // namespace vardelo::cli
