#include "cli/help_text.h"

#include <span>

namespace vardelo::cli {
namespace {

// The widest line a help text has, for a terminal of 80 columns.
constexpr size_t kWidth = 80;
// Where the description of an entry of the usage begins.
constexpr size_t kEntryColumn = 15;

// The usage of the key, which every command that needs it takes.
constexpr const char* kKeyEntry =
    "the codec key, in UTF-8; without it, codec-key in vardelo.conf (in $XDG_CONFIG_HOME/vardelo, "
    "else ~/.config/vardelo)";

// The columns a UTF-8 text takes on a terminal: one a character.
size_t widthOf(std::string_view utf8) {
  size_t width = 0;
  for (const char byte : utf8) width += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return width;
}

// Adds words to text, a space before each but at the start of a line, in lines of at most
// kWidth columns; the words that do not fit go on the next line, after hang spaces. Ends the
// last line.
void addWrapped(std::string& text, std::span<const std::string> words, size_t hang) {
  size_t column = widthOf(std::string_view(text).substr(text.rfind('\n') + 1));
  for (const std::string& word : words) {
    const bool lineStart = text.empty() || text.back() == ' ' || text.back() == '\n';
    if (!lineStart && column + 1 + widthOf(word) > kWidth) {
      text += "\n" + std::string(hang, ' ');
      column = hang;
    } else if (!lineStart) {
      text += ' ';
      ++column;
    }
    text += word;
    column += widthOf(word);
  }
  text += '\n';
}

// Adds an entry of the usage: a term, and what it is from kEntryColumn on.
void addEntry(std::string& text, std::string_view term, std::string_view description) {
  std::string entry = "  " + std::string(term);
  const size_t width = widthOf(entry);
  entry += width < kEntryColumn ? std::string(kEntryColumn - width, ' ')
                                : "\n" + std::string(kEntryColumn, ' ');
  addWrapped(entry, wordsOf(description), kEntryColumn);
  text += entry;
}

// Adds the usage line of a command after lead ("Usage: "), wrapped under its first operand.
void addUsageLine(std::string& text, std::string_view lead, const Command& command) {
  std::string line = std::string(lead) + "vardelo-cards " + std::string(command.name);
  addWrapped(line, usageWords(command.takes), widthOf(line) + 1);
  text += line;
}

}  // namespace

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string commandTerm(const Command& command) {
  const std::string operands = operandWords(command.takes);
  return std::string(command.name) + (operands.empty() ? "" : " " + operands);
}

std::string usageText() {
  std::string text;
  for (const Command& command : commands())
    addUsageLine(text, text.empty() ? "Usage: " : "       ", command);
  text += "       vardelo-cards " + std::string(kHelpOrVersion) + "\n\n";
  for (const Command& command : commands()) addEntry(text, commandTerm(command), command.summary);
  addEntry(text, "--key KEY", kKeyEntry);
  return text +
         "\nvardelo-cards COMMAND --help tells more of one command.\n"
         "Exit status: 0 done, 1 failed, 2 wrong arguments.\n";
}

std::string commandHelp(const Command& command) {
  std::string text;
  addUsageLine(text, "Usage: ", command);
  for (const std::string& paragraph : command.help) {
    if (&paragraph != &command.help.front()) text += '\n';
    addWrapped(text, wordsOf(paragraph), 0);
  }
  if (command.takes.needsKey) {
    text += '\n';
    addEntry(text, "--key KEY", kKeyEntry);
  }
  return text;
}

}  // namespace vardelo::cli
