// The manual page says what --help says, command by command.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace vardelo {
namespace {

// A text as a line of words: runs of blanks as one space, and the words that groff broke at
// the end of a line (with U+2010) whole again, to compare what a terminal shows with what man
// shows.
std::string flowed(const std::string& text) {
  std::string words;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 4, "\u2010\n") == 0) {
      i = text.find_first_not_of(' ', i + 4) - 1;
      continue;
    }
    const bool blank = text[i] == ' ' || text[i] == '\n';
    if (!blank)
      words += text[i];
    else if (!words.empty() && words.back() != ' ')
      words += ' ';
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The commands that the usage names, in its first lines "vardelo-cards NAME ...".
std::vector<std::string> commandsOf(const std::string& usage) {
  std::vector<std::string> names;
  for (const std::string& line : linesOf(usage)) {
    if (line.empty()) break;
    std::istringstream words(line.starts_with("Usage:") ? line.substr(6) : line);
    std::string program, name;
    if (words >> program >> name && program == "vardelo-cards" && !name.starts_with("-"))
      names.push_back(name);
  }
  return names;
}

// What a command's --help says, in parts that the page has each in one place: the usage (in
// SYNOPSIS) and each paragraph after it (in COMMANDS). The entries of options are left out:
// OPTIONS tells of them in its own words.
std::vector<std::string> partsOf(const std::string& help) {
  const std::vector<std::string> lines = linesOf(help);
  std::vector<std::string> parts{lines.at(0).substr(std::string_view("Usage: ").size())};
  size_t i = 1;
  for (; i < lines.size() && lines[i].starts_with(" "); ++i) parts[0] += "\n" + lines[i];
  parts.emplace_back();
  for (; i < lines.size(); ++i) {
    if (lines[i].empty())
      parts.emplace_back();
    else
      parts.back() += lines[i] + "\n";
  }
  std::erase_if(parts, [](const std::string& part) { return part.starts_with("  --"); });
  return parts;
}

TEST_F(CliTest, TheManualPageSaysWhatEachCommandsHelpSays) {
  const Outcome page = runProgram(
      "/usr/bin/env", {"LC_ALL=C.UTF-8", "MANWIDTH=100", "man", "-l", VARDELO_CARDS_PAGE});
  if (page.status == 127) GTEST_SKIP() << "man is not installed";
  ASSERT_EQ(page.status, 0) << page.err;
  const std::string manual = flowed(page.out);

  const std::vector<std::string> names = commandsOf(run({"--help"}).out);
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Outcome help = run({name, "--help"});
    ASSERT_EQ(help.status, 0);
    for (const std::string& part : partsOf(help.out))
      EXPECT_NE(manual.find(flowed(part)), std::string::npos) << "not in the manual page: " << part;
  }
}

}  // namespace
}  // namespace vardelo
