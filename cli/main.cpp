// vardelo-cards: card files on the command line, for inspection and scripts.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/program_settings.h"
#include "cli/codec_command.h"
#include "cli/commands.h"
#include "cli/find_command.h"
#include "cli/set_password.h"

namespace {

using namespace vardelo;
using namespace vardelo::cli;

constexpr const char* kUsageText =
    "Usage: vardelo-cards codec [--key KEY]\n"
    "       vardelo-cards dump FILE [--key KEY]\n"
    "       vardelo-cards build FILE [--key KEY]\n"
    "       vardelo-cards find FILE TEXT [--key KEY]\n"
    "       vardelo-cards set-password\n"
    "       vardelo-cards --help | --version\n"
    "\n"
    "  codec        encodes the bytes of standard input, or decodes them when they are an\n"
    "               encoded text, and writes the result to standard output\n"
    "  dump FILE    prints the cards of the card file FILE as a JSON array of objects with\n"
    "               the keys name, info, mobile, phone1, phone2, fax, email1, email2, web\n"
    "               and address\n"
    "  build FILE   writes the card file FILE from such a JSON array on standard input\n"
    "  find FILE TEXT\n"
    "               prints as dump does the cards of FILE in which TEXT appears, letter\n"
    "               case, vowel marks and tatweel not counted\n"
    "  set-password changes the edit password: reads the new one twice, unseen, from a\n"
    "               terminal, else one line of standard input, and keeps only its hash, as\n"
    "               edit-password in vardelo.conf\n"
    "  --key KEY    the codec key, in UTF-8; without it, codec-key in vardelo.conf\n"
    "               (in $XDG_CONFIG_HOME/vardelo, else ~/.config/vardelo)\n"
    "\n"
    "vardelo-cards COMMAND --help tells more of one command.\n"
    "Exit status: 0 done, 1 failed, 2 wrong arguments.\n";

constexpr const char* kKeyOption =
    "  --key KEY    the codec key, in UTF-8; without it, codec-key in vardelo.conf\n"
    "               (in $XDG_CONFIG_HOME/vardelo, else ~/.config/vardelo)\n";

constexpr const char* kCardObjects =
    "A card is an object with the keys name, info, mobile, phone1, phone2, fax, email1,\n"
    "email2, web and address, each a text.\n";

// What each command's --help prints.
struct CommandHelp {
  std::string_view command;
  std::string text;
};

const CommandHelp kCommandHelp[] = {
    {"codec",
     std::string("Usage: vardelo-cards codec [--key KEY]\n"
                 "Encodes the bytes of standard input, or decodes them when they are an encoded\n"
                 "text, and writes the result to standard output as it goes.\n"
                 "A text that turns out not to decode gives exit status 1: what the run added\n"
                 "to a regular file is taken back, and standard error says of any other output\n"
                 "that it is partial. On a pipe, an input that begins as an encoded text is kept\n"
                 "aside (its first MiB in memory, the rest in $TMPDIR, else /tmp) until its end\n"
                 "shows whether it is one.\n\n") +
         kKeyOption},
    {"dump",
     std::string("Usage: vardelo-cards dump FILE [--key KEY]\n"
                 "Prints the cards of the card file FILE as a JSON array, one card a line. A\n"
                 "card that cannot be decoded is named on standard error, and the exit status\n"
                 "is then 1.\n") +
         kCardObjects + "\n" + kKeyOption},
    {"build",
     std::string("Usage: vardelo-cards build FILE [--key KEY]\n"
                 "Writes the card file FILE from a JSON array of cards on standard input, at\n"
                 "most 32767 of them; FILE is replaced whole or not at all.\n") +
         kCardObjects +
         "A key left out is an empty field. Every card needs a name, and no field may\n"
         "hold \"\xC2\xB6\", which separates the fields.\n\n" +
         kKeyOption},
    {"find",
     std::string(
         "Usage: vardelo-cards find FILE TEXT [--key KEY]\n"
         "Prints, as dump does, every card of the card file FILE in which TEXT, in UTF-8,\n"
         "appears in the name or a field, in the order of the file. None found prints []\n"
         "with exit status 0. Letter case, the vowel marks (harakat, superscript alef) and\n"
         "tatweel do not count, the forms of alef (أ إ آ ا ٱ) are one letter, teh marbuta (ة)\n"
         "is heh (ه), alef maksura (ى) is yeh (ي), and Arabic-Indic digits (٠١٢, ۰۱۲) are\n"
         "the European ones; accents on Latin letters count (é is not e). A card that\n"
         "cannot be decoded is named on standard error, and the exit status is then 1.\n"
         "TEXT may not be empty nor only vowel marks and tatweel; one that begins with\n"
         "\"-\" goes after \"--\".\n\n") +
         kKeyOption},
    {"set-password",
     "Usage: vardelo-cards set-password\n"
     "Changes the edit password: reads the new one twice, unseen, from a terminal, else one\n"
     "line of standard input, and keeps only its hash, as edit-password in vardelo.conf.\n"},
};

// The help of a command named with --help or -h among its arguments, if it was.
std::optional<std::string_view> askedHelp(const std::vector<std::string_view>& args) {
  for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] != "--help" && args[i] != "-h") continue;
    for (const CommandHelp& help : kCommandHelp)
      if (help.command == args[0]) return help.text;
  }
  return std::nullopt;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "vardelo-cards: %s\n%s", message.c_str(), kUsageText);
  return kUsage;
}

// The command line after the command's name.
struct Arguments {
  std::vector<std::string_view> operands;
  std::optional<std::string_view> key;
};

std::optional<Arguments> parse(const std::vector<std::string_view>& args, std::string& error) {
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view value;
    if (args[i] == "--") {
      parsed.operands.insert(parsed.operands.end(), args.begin() + i + 1, args.end());
      break;
    }
    if (args[i] == "--key" && i + 1 < args.size()) {
      value = args[++i];
    } else if (args[i].starts_with("--key=")) {
      value = args[i].substr(6);
    } else if (args[i].starts_with("-") && args[i] != "-") {
      error = "unknown option or missing value: " + std::string(args[i]);
      return std::nullopt;
    } else {
      parsed.operands.push_back(args[i]);
      continue;
    }
    if (parsed.key) {
      error = "--key is given twice";
      return std::nullopt;
    }
    parsed.key = value;
  }
  return parsed;
}

// What is wrong with the TEXT of find.
std::string refusalMessage(TextSearch::Refusal why) {
  switch (why) {
    case TextSearch::Refusal::Empty:
      return "TEXT is empty";
    case TextSearch::Refusal::NotUtf8:
      return "TEXT is not UTF-8";
    case TextSearch::Refusal::OnlyIgnored:
      break;
  }
  return "TEXT holds only vowel marks and tatweel, which a search does not count";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usageError("a command is needed");
  const std::string_view command = args[0];
  if (command == "--help" || command == "-h") {
    std::fputs(kUsageText, stdout);
    return kSuccess;
  }
  if (command == "--version") {
    std::printf("vardelo-cards %s\n", VARDELO_VERSION);
    return kSuccess;
  }
  if (const std::optional<std::string_view> help = askedHelp(args)) {
    std::fwrite(help->data(), 1, help->size(), stdout);
    return kSuccess;
  }
  if (command == "set-password") {
    // It needs no codec key, so a damaged one cannot keep the password from being changed.
    if (args.size() > 1) return usageError("set-password takes no FILE and no option");
    return runSetPassword();
  }
  const size_t operandsNeeded = command == "codec" ? 0 : command == "find" ? 2 : 1;
  if (command != "codec" && command != "dump" && command != "build" && command != "find")
    return usageError("unknown command: " + std::string(command));

  std::string error;
  const std::optional<Arguments> parsed =
      parse(std::vector<std::string_view>(args.begin() + 1, args.end()), error);
  if (!parsed) return usageError(error);
  if (parsed->operands.size() != operandsNeeded)
    return usageError(operandsNeeded == 0   ? "codec takes no file"
                      : operandsNeeded == 2 ? "find needs FILE and TEXT"
                                            : std::string(command) + " needs one FILE");

  AnsiText path;
  if (operandsNeeded >= 1) {
    std::optional<AnsiText> ansiPath = fromUtf8(parsed->operands[0]);
    if (!ansiPath) return usageError("FILE has a character that Windows-1256 cannot hold");
    path = std::move(*ansiPath);
  }

  std::optional<TextSearch> search;
  if (command == "find") {
    TextSearch::Refusal why{};
    search = TextSearch::of(parsed->operands[1], why);
    if (!search) return usageError(refusalMessage(why));
  }

  AnsiText key;
  if (parsed->key) {
    std::optional<AnsiText> ansiKey = codecKeyFrom(*parsed->key);
    if (!ansiKey)
      return usageError("KEY must have 1 to 255 characters, all of them in Windows-1256");
    key = std::move(*ansiKey);
  } else {
    const ProgramSettings settings = ProgramSettings::load();
    std::optional<AnsiText> setKey = settings.codecKey();
    if (!setKey) {
      std::fprintf(stderr, "vardelo-cards: the codec key in %s is not usable\n",
                   toUtf8(settings.path()).c_str());
      return kFailure;
    }
    key = std::move(*setKey);
  }

  if (command == "codec") return runStreamingCodec(key);
  if (command == "dump") return runDump(path, key);
  if (command == "find") return runFind(path, std::move(*search), key);
  return runBuild(path, key);
}
