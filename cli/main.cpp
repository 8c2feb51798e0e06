// vardelo-cards: card files on the command line, for inspection and scripts.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/program_settings.h"
#include "cli/arguments.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/standard_streams.h"

namespace {

using namespace vardelo;
using namespace vardelo::cli;

// message is passed through %s, so a percent sign in an argument it quotes is printed as it
// stands.
int usageError(const std::string& message) {
  std::fprintf(stderr, "vardelo-cards: %s\n%s", message.c_str(), usageText().c_str());
  return kUsage;
}

// Prints a text of the tool's own, failing as any output of it does.
int print(const std::string& text) {
  const Status written = writeStandardOutput(text);
  if (written.ok()) return kSuccess;
  complain(written.reason());
  return kFailure;
}

// The codec key of vardelo.conf; none, said on standard error, when there is none to use.
std::optional<AnsiText> settingsKey() {
  const ProgramSettings settings = ProgramSettings::load();
  // The key is tried whatever the status of the load; the status only chooses which message
  // explains a missing key.
  std::optional<AnsiText> key = settings.codecKey();
  if (key) return key;
  if (settings.status().ok())
    std::fprintf(stderr, "vardelo-cards: the codec key in %s is not usable\n",
                 toUtf8(settings.path()).c_str());
  else
    std::fprintf(stderr, "vardelo-cards: cannot read %s: %s\n", toUtf8(settings.path()).c_str(),
                 settings.status().reason().c_str());
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Views into argv, whose strings outlive them; no argument is copied.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usageError("a command is needed");
  if (args[0] == "--help" || args[0] == "-h") {
    return print(usageText());
  }
  if (args[0] == "--version") {
    return print(std::string("vardelo-cards ") + VARDELO_VERSION + "\n");
  }
  const Command* command = commandNamed(args[0]);
  if (command == nullptr) return usageError("unknown command: " + std::string(args[0]));
  const std::vector<std::string_view> given(args.begin() + 1, args.end());
  // Help is answered before readArguments runs, so it does not depend on the rest of the arguments
  // being valid.
  if (asksHelp(given)) {
    return print(commandHelp(*command));
  }
  Request request;
  if (const Status read = readArguments(command->name, command->takes, given, request); !read.ok())
    return usageError(read.reason());
  // A key in the request wins; the settings are loaded here only when the command needs a key and
  // was given none, so an unreadable vardelo.conf does not stop the others at this point. runSync
  // relies on this check, since it dereferences request.key without testing it.
  if (command->takes.needsKey && !request.key) {
    request.key = settingsKey();
    if (!request.key) return kFailure;
  }
  return command->run(request);
}
