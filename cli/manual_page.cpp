#include "cli/manual_page.h"

#include "cli/command_table.h"
#include "cli/help_text.h"

namespace vardelo::cli {
namespace {

// A text as roff prints it as it is: "-" is the minus of options, not a hyphen.
std::string escaped(std::string_view text) {
  std::string roff;
  for (const char c : text) {
    if (c == '\\')
      roff += "\\e";
    else if (c == '-')
      roff += "\\-";
    else
      roff += c;
  }
  return roff;
}

// Words of a usage in the fonts of a synopsis: names in bold, what stands for a value
// (FILE, KEY) in italics, brackets and bars in roman. A word's blanks do not break a line.
std::string usageInFonts(std::string_view usage) {
  std::string roff;
  for (size_t start = 0; start < usage.size();) {
    const size_t end = std::min(usage.find_first_of("[]| ", start), usage.size());
    if (end == start) {
      roff += usage[start] == ' ' ? "\\ " : std::string(1, usage[start]);
      start = end + 1;
      continue;
    }
    const std::string_view word = usage.substr(start, end - start);
    const bool placeholder = word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == word.npos;
    roff += (placeholder ? "\\fI" : "\\fB") + escaped(word) + "\\fR";
    start = end;
  }
  return roff;
}

// A synopsis line: the program, then words that wrap under the first of them.
std::string synopsisLine(const std::vector<std::string>& words) {
  std::string roff = ".SY vardelo\\-cards\n";
  for (const std::string& word : words) roff += usageInFonts(word) + "\n";
  return roff + ".YS\n";
}

std::string synopsis() {
  std::string roff;
  for (const Command& command : commands()) {
    std::vector<std::string> words = usageWords(command.takes);
    words.insert(words.begin(), std::string(command.name));
    roff += synopsisLine(words);
  }
  return roff + synopsisLine({std::string(kHelpOrVersion)});
}

// A paragraph in roff: a sentence a line, as roff sources are written.
std::string paragraph(std::string_view text) {
  std::string roff;
  for (const std::string& word : wordsOf(text)) {
    const std::string written = escaped(word);
    if (!roff.empty()) roff += roff.back() == '.' ? '\n' : ' ';
    // At the start of a line, "." and "'" would begin a request.
    if (roff.empty() || roff.back() == '\n')
      if (written.starts_with(".") || written.starts_with("'")) roff += "\\&";
    roff += written;
  }
  return roff + "\n";
}

std::string commandEntries() {
  std::string roff;
  for (const Command& command : commands()) {
    roff += ".TP\n" + usageInFonts(commandTerm(command)) + "\n";
    for (const std::string& text : command.help)
      roff += (&text == &command.help.front() ? "" : ".IP\n") + paragraph(text);
  }
  return roff;
}

}  // namespace

std::string manualPage(std::string_view pageTemplate) {
  std::string page;
  for (size_t start = 0; start < pageTemplate.size();) {
    const size_t end = std::min(pageTemplate.find('\n', start), pageTemplate.size());
    const std::string_view line = pageTemplate.substr(start, end - start);
    page += line == "@SYNOPSIS@"   ? synopsis()
            : line == "@COMMANDS@" ? commandEntries()
                                   : std::string(line) + "\n";
    start = end + 1;
  }
  return page;
}

}  // namespace vardelo::cli
