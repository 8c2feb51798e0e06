/*
 * Turns the words after a command's name into a Request, and words the usage text from the same
 * CommandShape, so that what is accepted and what is shown have one source. readArguments runs the
 * steps in a fixed order: parse sorts the words without knowing the command, fit holds the result
 * against the shape, and readOperand converts each operand by its position. The conversion relies
 * on fit having passed, since it indexes the shape's operands with the position of the given ones.
 * The first failure ends the reading, and its message is the usage error.
 */
#include "cli/arguments.h"

#include <algorithm>

#include "card/program_settings.h"

namespace vardelo::cli {
namespace {

// The command line after the command's name, sorted.
struct Arguments {
  // Views into the caller's argument strings, not copies, as are the option values below.
  std::vector<std::string_view> operands;
  // An option not given is nullopt, which differs from one given with an empty value, as "--key="
  // does.
  std::optional<std::string_view> key, format, output, header, user;
  bool passwordStdin = false;
};

// The options that take a value, each given as "NAME VALUE", or as "NAME=VALUE" for the long
// ones.
struct ValueOption {
  std::string_view name;
  // A pointer to the member of Arguments that receives the value, so one loop in parse serves
  // every option in the table.
  std::optional<std::string_view> Arguments::*value;
};
constexpr ValueOption kValueOptions[] = {{"--key", &Arguments::key},
                                         {"--format", &Arguments::format},
                                         {"-o", &Arguments::output},
                                         {"--header", &Arguments::header},
                                         {"--user", &Arguments::user}};

// Sorts the arguments into operands and the values of options.
Status parse(const std::vector<std::string_view>& args, Arguments& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const ValueOption* option = nullptr;
    std::string_view value;
    if (args[i] == "--") {
      // What follows "--" is an operand even when it begins with "-", so a file named "-x" can be
      // given.
      parsed.operands.insert(parsed.operands.end(), args.begin() + i + 1, args.end());
      break;
    }
    // Handled apart from the table because it takes no value: the word after it is read on its
    // own.
    if (args[i] == "--password-stdin") {
      if (parsed.passwordStdin) return Status::failure("--password-stdin is given twice");
      parsed.passwordStdin = true;
      continue;
    }
    for (const ValueOption& candidate : kValueOptions) {
      // The next word is taken as the value whatever it looks like: "--key --format" gives the key
      // "--format". An option that is the last word has no value to take, so it matches nothing
      // here and is refused below.
      if (args[i] == candidate.name && i + 1 < args.size()) {
        value = args[++i];
      } else if (candidate.name.starts_with("--") && args[i].starts_with(candidate.name) &&
                 args[i].substr(candidate.name.size()).starts_with("=")) {
        // Only the first "=" ends the name: "--key=a=b" gives "a=b". The test for "=" right after
        // the name keeps "--keys=x" from passing as --key, and "-o=x" is refused because -o has no
        // such form.
        value = args[i].substr(candidate.name.size() + 1);
      } else {
        continue;
      }
      option = &candidate;
      break;
    }
    // A lone "-" goes on as an operand, since it stands for the standard input.
    if (option == nullptr && args[i].starts_with("-") && args[i] != "-")
      return Status::failure("unknown option or missing value: " + std::string(args[i]));
    if (option == nullptr) {
      parsed.operands.push_back(args[i]);
      continue;
    }
    // A repeated option is an error, so neither value silently wins over the other.
    if (parsed.*(option->value))
      return Status::failure(std::string(option->name) + " is given twice");
    parsed.*(option->value) = value;
  }
  return Status::success();
}

std::string_view nameOf(Operand operand) {
  switch (operand) {
    case Operand::File:
      return "FILE";
    case Operand::Text:
      return "TEXT";
    case Operand::Url:
      return "URL";
    case Operand::OptionalIn:
      break;
  }
  return "IN";
}

// "a|b|c".
std::string choice(std::span<const std::string_view> values) {
  std::string said;
  for (const std::string_view value : values)
    said += (said.empty() ? "" : "|") + std::string(value);
  return said;
}

// The operands as a usage error says what a command takes: "one FILE", "FILE and TEXT".
std::string operandsTaken(const std::vector<Operand>& operands) {
  if (operands.empty()) return "no FILE";
  // For FILE with an optional IN this gives "FILE and at most one IN"; "one " is put in front only
  // when there is a single operand.
  std::string taken = operands.size() == 1 ? "one " : "";
  for (size_t i = 0; i < operands.size(); ++i)
    taken += std::string(i == 0                               ? ""
                         : operands[i] == Operand::OptionalIn ? " and at most one "
                                                              : " and ") +
             std::string(nameOf(operands[i]));
  return taken;
}

// An operand as the usage names it: "FILE", "[IN]".
std::string usageWord(Operand operand) {
  const std::string name(nameOf(operand));
  return operand == Operand::OptionalIn ? "[" + name + "]" : name;
}

// Fails, saying why, when the arguments do not fit the command.
Status fit(const std::string& command, const CommandShape& shape, const Arguments& parsed) {
  const size_t most = shape.operands.size();
  // With the operands FILE and [IN], most is 2 and least is 2 - 1 = 1. Operands are matched by
  // position, so a shape must put its optional ones last.
  const size_t least =
      most - std::count(shape.operands.begin(), shape.operands.end(), Operand::OptionalIn);
  if (parsed.operands.size() < least || parsed.operands.size() > most)
    return Status::failure(command + " takes " + operandsTaken(shape.operands));
  if (parsed.output && !shape.takesOutput) return Status::failure(command + " takes no -o");
  if (parsed.header && !shape.takesHeader) return Status::failure(command + " takes no --header");
  if (parsed.user && !shape.takesAccount) return Status::failure(command + " takes no --user");
  if (parsed.passwordStdin && !shape.takesAccount)
    return Status::failure(command + " takes no --password-stdin");
  // A command without formats is done here; from the next check on, a format is required and has
  // no default.
  if (shape.formats.empty()) {
    if (parsed.format) return Status::failure(command + " takes no --format");
    return Status::success();
  }
  if (!parsed.format ||
      std::find(shape.formats.begin(), shape.formats.end(), *parsed.format) == shape.formats.end())
    return Status::failure(command + " needs --format " + listed(shape.formats, "or"));
  // The format is known to be set here, as the check above has returned when it was not.
  if (parsed.header && *parsed.format != "csv")
    return Status::failure("--header is for --format csv");
  if (parsed.header &&
      std::find(std::begin(kHeaders), std::end(kHeaders), *parsed.header) == std::end(kHeaders))
    return Status::failure("--header is " + listed(kHeaders, "or"));
  return Status::success();
}

// Puts into path one named on the command line as what, as the program holds paths.
Status pathOf(std::string_view utf8, std::string_view what, AnsiText& path) {
  // A character outside the code page fails the command, because a path with a substitute in it
  // would name another file.
  std::optional<AnsiText> converted = fromUtf8(utf8);
  if (!converted)
    return Status::failure(std::string(what) + " has a character that Windows-1256 cannot hold");
  path = std::move(*converted);
  return Status::success();
}

// What is wrong with a TEXT to look for.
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

// Puts into request an operand, as the program holds what it names.
Status readOperand(Operand operand, std::string_view given, Request& request) {
  switch (operand) {
    case Operand::File:
      return pathOf(given, nameOf(operand), request.file);
    case Operand::OptionalIn:
      // request.in is set before the conversion is tried, so after a failure the request may be
      // half filled and is not to be used.
      return pathOf(given, nameOf(operand), request.in.emplace());
    case Operand::Url:
      if (!given.starts_with("https://") && !given.starts_with("http://"))
        return Status::failure("URL must begin with https:// (or http:// on this machine)");
      request.url = std::string(given);
      return Status::success();
    case Operand::Text:
      break;
  }
  // The reason matters only when no search comes back; its initial value is never reported
  // otherwise.
  TextSearch::Refusal why{};
  request.text = TextSearch::of(given, why);
  return request.text ? Status::success() : Status::failure(refusalMessage(why));
}

}  // namespace

std::string listed(std::span<const std::string_view> items, std::string_view conjunction) {
  std::string said;
  // The test for the first item comes before the one for the last, so a single item stands alone,
  // and two are joined by the conjunction with no comma: "arabic or google".
  for (size_t i = 0; i < items.size(); ++i)
    said += std::string(i == 0                  ? ""
                        : i + 1 == items.size() ? " " + std::string(conjunction) + " "
                                                : ", ") +
            std::string(items[i]);
  return said;
}

std::vector<std::string> usageWords(const CommandShape& shape) {
  std::vector<std::string> words;
  for (const Operand operand : shape.operands) words.push_back(usageWord(operand));
  // The format stands without brackets because fit demands it; the options that may be left out
  // are bracketed.
  if (!shape.formats.empty()) words.push_back("--format " + choice(shape.formats));
  if (shape.takesHeader) words.push_back("[--header " + choice(kHeaders) + "]");
  if (shape.takesOutput) words.push_back("[-o OUT]");
  if (shape.takesAccount) {
    words.push_back("[--user NAME]");
    words.push_back("[--password-stdin]");
  }
  if (shape.needsKey) words.push_back("[--key KEY]");
  return words;
}

std::string operandWords(const CommandShape& shape) {
  std::string words;
  for (const Operand operand : shape.operands)
    words += (words.empty() ? "" : " ") + usageWord(operand);
  return words;
}

bool asksHelp(const std::vector<std::string_view>& args) {
  for (const std::string_view arg : args) {
    // After "--" the words are operands, so "-- -h" looks for or opens "-h" and does not ask for
    // help.
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

Status readArguments(std::string_view command, const CommandShape& shape,
                     const std::vector<std::string_view>& args, Request& request) {
  const std::string name(command);
  // Such a command refuses every word, even "--", and leaves the request as it was.
  if (shape.operands.empty() && !shape.needsKey)
    return args.empty() ? Status::success()
                        : Status::failure(name + " takes no FILE and no option");
  Arguments parsed;
  if (const Status read = parse(args, parsed); !read.ok()) return read;
  if (const Status fits = fit(name, shape, parsed); !fits.ok()) return fits;
  for (size_t i = 0; i < parsed.operands.size(); ++i)
    if (const Status named = readOperand(shape.operands[i], parsed.operands[i], request);
        !named.ok())
      return named;
  // "-" is standard input wherever a card file is only read.
  if (shape.writesFile && parsed.operands.front() == "-")
    return Status::failure(name + " writes FILE, which cannot be the standard input");
  if (parsed.output) {
    if (const Status named = pathOf(*parsed.output, "OUT", request.out.emplace()); !named.ok())
      return named;
  }
  // The format and the header stay views into the arguments, which must outlive the request; the
  // user name is copied.
  request.format = parsed.format;
  request.header = parsed.header;
  if (parsed.user) request.user = std::string(*parsed.user);
  request.passwordStdin = parsed.passwordStdin;
  // Without --key, request.key stays empty, which tells the caller to find the key elsewhere. A
  // key that cannot be converted must fail here, or it would look like one not given.
  if (parsed.key) {
    request.key = codecKeyFrom(*parsed.key);
    if (!request.key)
      return Status::failure("KEY must have 1 to 255 characters, all of them in Windows-1256");
  }
  return Status::success();
}

}  // namespace vardelo::cli
