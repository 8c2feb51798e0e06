// The tool before a card file it is given: what is not one, or is damaged, is named and
// never written over, whichever command reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/card.h"
#include "card/codec.h"
#include "tests/cli/cli_fixture.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;

// The lines of a card of a name and a first field, encoded with key.
std::string cardLines(const std::string& name, const AnsiText& key = kDeliveredKey) {
  return (codeur(key, ansi(name)) + ansi("\r\n") + codeur(key, ansi(name + "¶¶¶¶¶¶¶¶¶")) +
          ansi("\r\n"))
      .bytes();
}

class CardFileCheckTest : public CliTest {};

// Each file that is not a card file, or is a damaged one, given to every command that reads a
// card file: each says the same of it and fails; export -o leaves OUT and import leaves the
// file as they were. A damaged file is still shown as the card window shows it.
TEST_F(CardFileCheckTest, EveryReaderNamesWhatIsWrongAndWritesNothingOverIt) {
  const std::string three = cardLines("Ali") + cardLines("Mona") + cardLines("Zed");
  const size_t second = three.find('\n') + 1, third = three.find('\n', second) + 1;
  std::string tooMany;
  for (size_t card = 0; card <= kMostCards; ++card)
    tooMany += cardLines("c" + std::to_string(card));
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> said;  // each after "vardelo-cards: FILE"
    bool shown;                     // dump writes its cards nonetheless
  } files[] = {
      {"text.txt",
       "memo\nline two\n",
       {" is not a card file: its first line is not an encoded text"},
       false},
      {"picture.png",
       std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       {" is not a card file: its first line is not an encoded text"},
       false},
      {"cards.json",
       "[{\"name\": \"Ali\"}]\n",
       {" is not a card file: its first line is not an encoded text"},
       false},
      {"other-key.hat",
       cardLines("Karim", ansi("autre")) + cardLines("Omar", ansi("autre")),
       {" was made with another codec key: none of its names decodes with this one"},
       false},
      {"cut-in-a-name.hat",
       three.substr(0, third + 9),
       {", line 3 (the name of card 2): cut short: the file ends inside it",
        ", line 3 (the name of card 2): the file ends after it, with no body: its lines do not "
        "pair up"},
       true},
      {"cut-in-a-body.hat",
       three.substr(0, second + 12),
       {", line 2 (the body of card 1): cut short: the file ends inside it"},
       true},
      {"cut-in-a-line-end.hat",
       three.substr(0, third - 1),
       {", line 2 (the body of card 1): cut short: the file ends inside it"},
       true},
      {"line-removed.hat",
       three.substr(0, second) + three.substr(third),
       {", line 2 (the body of card 1): a name where a body should be, or a body where a name "
        "should be: a line is missing before it, or one too many",
        ", line 5 (the name of card 3): the file ends after it, with no body: its lines do not "
        "pair up"},
       true},
      {"too-many.hat",
       tooMany,
       {" holds more than 32767 cards, the most a card file holds"},
       false},
  };
  writeBytes(path("in.csv"), "name\r\nNew\r\n");
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::string named = path(file.name);
    writeBytes(named, file.bytes);
    std::string said;
    for (const std::string& line : file.said) said += "vardelo-cards: " + named + line + "\n";

    for (const std::vector<std::string>& args : {std::vector<std::string>{"dump", named},
                                                 {"find", named, "a"},
                                                 {"export", named, "--format", "vcard"}}) {
      SCOPED_TRACE(args[0]);
      const Outcome read = run(args);
      EXPECT_EQ(read.status, 1);
      EXPECT_EQ(read.err, said);
      EXPECT_EQ(read.out.empty(), !file.shown) << read.out;
    }

    writeBytes(path("out.csv"), "before");
    const Outcome exported = run({"export", named, "--format", "csv", "-o", path("out.csv")});
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.err, said + "vardelo-cards: " + path("out.csv") + " is left as it was\n");
    EXPECT_EQ(readBytes(path("out.csv")), "before");

    const Outcome imported = run({"import", named, "--format", "csv", path("in.csv")});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err,
              said + "vardelo-cards: nothing is added, and " + named + " is left as it was\n");
    EXPECT_EQ(readBytes(named), file.bytes);
  }
}

// What the tool only reads may come through a pipe, as standard input ("-"), /dev/stdin or a
// named pipe; standard output may be named as OUT. A write that fails says so.
TEST_F(CardFileCheckTest, PipesAreReadAndStandardOutputIsAnOutput) {
  const std::string cards = cardLines("Ali") + cardLines("Mona");
  writeBytes(path("cards.hat"), cards);
  const Outcome dumped = run({"dump", path("cards.hat")});
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  const std::string tool = VARDELO_CARDS, file = path("cards.hat");
  const struct {
    std::string command;
    std::string out;
  } piped[] = {
      {"cat " + file + " | " + tool + " dump -", dumped.out},
      {"cat " + file + " | " + tool + " dump /dev/stdin", dumped.out},
      {tool + " dump <(cat " + file + ")", dumped.out},
      {"cat " + file + " | " + tool + " find - Mona",
       dumped.out.substr(0, 2) + dumped.out.substr(dumped.out.find("  {\"name\": \"Mona\""))},
      {"cat " + file + " | " + tool + " export - --format vcard -o /dev/stdout | cat",
       run({"export", file, "--format", "vcard"}).out},
      {tool + " export " + file + " --format csv -o - | cat",
       run({"export", file, "--format", "csv"}).out},
  };
  for (const auto& c : piped) {
    SCOPED_TRACE(c.command);
    const Outcome result = runProgram("/bin/bash", {"-c", c.command});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.out);
  }

  const Outcome imported = runProgram(
      "/bin/bash",
      {"-c", "printf 'name\\r\\nNew\\r\\n' | " + tool + " import " + file + " --format csv -"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(readBytes(file), cards + (codeur(kDeliveredKey, ansi("New")) + ansi("\r\n") +
                                      codeur(kDeliveredKey, ansi("¶¶¶¶¶¶¶¶¶")) + ansi("\r\n"))
                                         .bytes());

  const Outcome full = runProgram("/bin/bash", {"-c", tool + " dump " + file + " > /dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(full.err.starts_with("vardelo-cards: cannot write the standard output")) << full.err;
}

}  // namespace
}  // namespace vardelo
