// vardelo-cards: card files on the command line, for inspection and scripts.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/program_settings.h"
#include "cli/codec_command.h"
#include "cli/commands.h"
#include "cli/find_command.h"
#include "cli/import_command.h"
#include "cli/set_password.h"
#include "system/status.h"

namespace {

using namespace vardelo;
using namespace vardelo::cli;

constexpr const char* kUsageText =
    "Usage: vardelo-cards codec [--key KEY]\n"
    "       vardelo-cards dump FILE [--key KEY]\n"
    "       vardelo-cards build FILE [--key KEY]\n"
    "       vardelo-cards find FILE TEXT [--key KEY]\n"
    "       vardelo-cards export FILE --format vcard|vcard3|vcard21|csv\n"
    "                            [--header arabic|google] [-o OUT] [--key KEY]\n"
    "       vardelo-cards import FILE --format vcard|csv [IN] [--key KEY]\n"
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
    "  export FILE  writes every card of FILE as vCard 4.0, 3.0 or 2.1, or CSV, to OUT or\n"
    "               standard output\n"
    "  import FILE  adds the contacts of a vCard or CSV file IN, or of standard input, to\n"
    "               the card file FILE, made when it is missing\n"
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
    {"export",
     std::string(
         "Usage: vardelo-cards export FILE --format vcard|vcard3|vcard21|csv\n"
         "                            [--header arabic|google] [-o OUT] [--key KEY]\n"
         "Writes every card of the card file FILE, in its order, in UTF-8 with CR LF line\n"
         "ends: as vCard 4.0 (vcard), 3.0 (vcard3) or 2.1 (vcard21, for older phones, in\n"
         "quoted-printable where a value needs it), or as CSV (csv) for spreadsheets and\n"
         "address books, whose header row names the columns in Arabic (--header arabic,\n"
         "the default) or as Google Contacts does (--header google). Each number and\n"
         "e-mail of a vCard says with X-VARDELO-SLOT which field it came from, for import\n"
         "to put it back there. With -o, OUT is replaced whole once every card is written,\n"
         "and left as it was on failure; else the cards go to standard output. A card that\n"
         "cannot be decoded is named on standard error, and the exit status is then 1.\n\n") +
         kKeyOption},
    {"import",
     std::string(
         "Usage: vardelo-cards import FILE --format vcard|csv [IN] [--key KEY]\n"
         "Adds the contacts of IN, or of standard input, to the card file FILE, made when\n"
         "it is missing: vCard 4.0, 3.0 or 2.1 (vcard), or CSV (csv) as Google Contacts,\n"
         "Outlook and Thunderbird export it, or with a header row of the keys of dump. The\n"
         "separator of a CSV (\",\", \";\" or tab) and its encoding (UTF-8, UTF-16 or\n"
         "Windows-1256) are found from the file; 8-bit vCard text that names no character\n"
         "set and is not UTF-8 is read as Windows-1256, ISO-8859-1, Windows-1252 or\n"
         "ISO-8859-6, whichever it looks like, and the guess is said.\n"
         "A contact's name is its FN, else its N, ORG, NICKNAME, first e-mail address or\n"
         "first number. A character that Windows-1256 cannot hold takes its nearest form\n"
         "(digits of every script the European ones, Persian and Urdu letters the Arabic\n"
         "ones), else \"?\". What has no field of its own (birthday, nickname, company,\n"
         "title, categories, further numbers and addresses, a vCard within the vCard,\n"
         "other columns) goes to the info, one line each, and so does whatever is too\n"
         "long for its field; what the info cannot hold is cut. Each contact so changed is\n"
         "named on standard error with what was done, and each one left out with the\n"
         "reason: it is empty, another card has its name, its CSV record has more fields\n"
         "than the header row, or FILE holds 32767 cards. A summary ends the run. FILE is\n"
         "written whole once, and not at all when nothing is added. The exit status is 1\n"
         "when a contact was left out, or IN "
         "holds none.\n\n") +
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
  std::optional<std::string_view> key, format, output, header;
};

// The options that take a value, each given as "NAME VALUE", or as "NAME=VALUE" for the long
// ones.
struct ValueOption {
  std::string_view name;
  std::optional<std::string_view> Arguments::*value;
};
constexpr ValueOption kValueOptions[] = {{"--key", &Arguments::key},
                                         {"--format", &Arguments::format},
                                         {"-o", &Arguments::output},
                                         {"--header", &Arguments::header}};

// Sorts the arguments into operands and the values of options.
Status parse(const std::vector<std::string_view>& args, Arguments& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const ValueOption* option = nullptr;
    std::string_view value;
    if (args[i] == "--") {
      parsed.operands.insert(parsed.operands.end(), args.begin() + i + 1, args.end());
      break;
    }
    for (const ValueOption& candidate : kValueOptions) {
      if (args[i] == candidate.name && i + 1 < args.size()) {
        value = args[++i];
      } else if (candidate.name.starts_with("--") && args[i].starts_with(candidate.name) &&
                 args[i].substr(candidate.name.size()).starts_with("=")) {
        value = args[i].substr(candidate.name.size() + 1);
      } else {
        continue;
      }
      option = &candidate;
      break;
    }
    if (option == nullptr && args[i].starts_with("-") && args[i] != "-")
      return Status::failure("unknown option or missing value: " + std::string(args[i]));
    if (option == nullptr) {
      parsed.operands.push_back(args[i]);
      continue;
    }
    if (parsed.*(option->value))
      return Status::failure(std::string(option->name) + " is given twice");
    parsed.*(option->value) = value;
  }
  return Status::success();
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

// What a command takes besides --key: how many operands, and which of the other options.
struct CommandShape {
  std::string_view command;
  size_t leastOperands, mostOperands;
  std::string_view operands;              // as the usage names them
  std::vector<std::string_view> formats;  // none when it takes no --format
  bool takesOutput;
};

const CommandShape kShapes[] = {
    {"codec", 0, 0, "no FILE", {}, false},
    {"dump", 1, 1, "one FILE", {}, false},
    {"build", 1, 1, "one FILE", {}, false},
    {"find", 2, 2, "FILE and TEXT", {}, false},
    {"export", 1, 1, "one FILE", {"vcard", "vcard3", "vcard21", "csv"}, true},
    {"import", 1, 2, "FILE and at most one IN", {"vcard", "csv"}, false},
};

// Fails, saying why, when the arguments do not fit the command.
Status fit(const CommandShape& shape, const Arguments& parsed) {
  const std::string command(shape.command);
  if (parsed.operands.size() < shape.leastOperands || parsed.operands.size() > shape.mostOperands)
    return Status::failure(command + " takes " + std::string(shape.operands));
  if (parsed.output && !shape.takesOutput) return Status::failure(command + " takes no -o");
  if (parsed.header && command != "export") return Status::failure(command + " takes no --header");
  if (shape.formats.empty()) {
    if (parsed.format) return Status::failure(command + " takes no --format");
    return Status::success();
  }
  std::string formats;
  for (const std::string_view format : shape.formats)
    formats += (formats.empty()                  ? ""
                : format == shape.formats.back() ? " or "
                                                 : ", ") +
               std::string(format);
  if (!parsed.format ||
      std::find(shape.formats.begin(), shape.formats.end(), *parsed.format) == shape.formats.end())
    return Status::failure(command + " needs --format " + formats);
  if (parsed.header && *parsed.format != "csv")
    return Status::failure("--header is for --format csv");
  if (parsed.header && *parsed.header != "arabic" && *parsed.header != "google")
    return Status::failure("--header is arabic or google");
  return Status::success();
}

InterchangeFormat formatNamed(std::string_view name) {
  return name == "csv" ? InterchangeFormat::Csv : InterchangeFormat::VCard4;
}

ExportOptions exportOptions(const Arguments& parsed) {
  const std::string_view format = *parsed.format;
  return {.format = format == "csv"       ? ExportFormat::Csv
                    : format == "vcard3"  ? ExportFormat::VCard3
                    : format == "vcard21" ? ExportFormat::VCard21
                                          : ExportFormat::VCard4,
          .header = parsed.header == "google" ? CsvHeader::Google : CsvHeader::Arabic};
}

// Puts into path one named on the command line as what, as the program holds paths.
Status pathOf(std::string_view utf8, std::string_view what, AnsiText& path) {
  std::optional<AnsiText> converted = fromUtf8(utf8);
  if (!converted)
    return Status::failure(std::string(what) + " has a character that Windows-1256 cannot hold");
  path = std::move(*converted);
  return Status::success();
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
  const CommandShape* shape = nullptr;
  for (const CommandShape& candidate : kShapes)
    if (candidate.command == command) shape = &candidate;
  if (shape == nullptr) return usageError("unknown command: " + std::string(command));

  Arguments parsed;
  if (const Status read =
          parse(std::vector<std::string_view>(args.begin() + 1, args.end()), parsed);
      !read.ok())
    return usageError(read.reason());
  if (const Status fits = fit(*shape, parsed); !fits.ok()) return usageError(fits.reason());

  AnsiText path;
  std::optional<AnsiText> inOrOut;
  if (!parsed.operands.empty()) {
    if (const Status named = pathOf(parsed.operands[0], "FILE", path); !named.ok())
      return usageError(named.reason());
  }
  // The second operand is import's IN, or find's TEXT, which is no path.
  if ((command == "import" && parsed.operands.size() > 1) || parsed.output) {
    const bool out = parsed.output.has_value();
    AnsiText named;
    if (const Status given =
            pathOf(out ? *parsed.output : parsed.operands[1], out ? "OUT" : "IN", named);
        !given.ok())
      return usageError(given.reason());
    inOrOut = std::move(named);
  }

  std::optional<TextSearch> search;
  if (command == "find") {
    TextSearch::Refusal why{};
    search = TextSearch::of(parsed.operands[1], why);
    if (!search) return usageError(refusalMessage(why));
  }

  AnsiText key;
  if (parsed.key) {
    std::optional<AnsiText> ansiKey = codecKeyFrom(*parsed.key);
    if (!ansiKey)
      return usageError("KEY must have 1 to 255 characters, all of them in Windows-1256");
    key = std::move(*ansiKey);
  } else {
    const ProgramSettings settings = ProgramSettings::load();
    std::optional<AnsiText> setKey = settings.codecKey();
    if (!setKey) {
      if (settings.status().ok())
        std::fprintf(stderr, "vardelo-cards: the codec key in %s is not usable\n",
                     toUtf8(settings.path()).c_str());
      else
        std::fprintf(stderr, "vardelo-cards: cannot read %s: %s\n", toUtf8(settings.path()).c_str(),
                     settings.status().reason().c_str());
      return kFailure;
    }
    key = std::move(*setKey);
  }

  if (command == "codec") return runStreamingCodec(key);
  if (command == "dump") return runDump(path, key);
  if (command == "find") return runFind(path, std::move(*search), key);
  if (command == "build") return runBuild(path, key);
  if (command == "export") return runExport(path, key, exportOptions(parsed), inOrOut);
  return runImport(path, key, formatNamed(*parsed.format), inOrOut);
}
