/*
 * Checks how cards pass between memory and a card file: which titles and bodies readCardFile finds
 * in given bytes, and which bytes writeCardFile leaves for given lines. A file is a flat run of
 * lines, title and body in turn, so expectations come as two lists of equal length. The first
 * tests fix one direction at a time, with raw bytes on the other side; later ones write a file and
 * read it back. The last one puts field joining and the codec around the file, in the order a card
 * takes when saved and loaded.
 */
#include "card/card_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "card/codec.h"
#include "card/field_split.h"
#include "tests/support/ansi_texts.h"
#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;
using Lines = std::vector<AnsiText>;

// The lines a card file's content sees, as texts of their own.
Lines owned(const std::vector<AnsiView>& views) { return Lines(views.begin(), views.end()); }

// Lines given as the bytes a card file holds.
Lines lines(std::initializer_list<std::string_view> bytes) {
  // The bytes go in as given, with no conversion from UTF-8. A plain literal ends at its first
  // zero byte, so a line that holds one has to come with its length.
  Lines made;
  for (const std::string_view line : bytes) made.push_back(AnsiText::fromBytes(line));
  return made;
}

// GoogleTest builds a new fixture for each test, so each starts in a temporary home of its own and
// can reuse the name cards.hat.
class CardFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }
  test::TemporaryHome home_;
};

struct ReadCase {
  const char* what;
  std::string bytes;
  Lines titles;
  Lines bodies;
};

TEST_F(CardFileTest, EveryPairOfLinesIsACardToTheEndOfTheFile) {
  // Only one carriage return right before a line feed belongs to the line end: "B1\r\r\r\n" gives
  // "B1\r\r", and the "\r" that ends a file without a line feed stays in its line. A title with no
  // line after it gets an empty body, which keeps both lists equally long.
  const ReadCase cases[] = {
      {"zero bytes", "", {}, {}},
      {"one empty line", "\r\n", lines({""}), lines({""})},
      {"two cards", "T1\r\nB1\r\nT2\r\nB2\r\n", lines({"T1", "T2"}), lines({"B1", "B2"})},
      {"odd number of lines", "T1\r\nB1\r\nT2\r\n", lines({"T1", "T2"}), lines({"B1", ""})},
      {"empty body line in the middle", "T1\r\nB1\r\nT2\r\n\r\nT3\r\nB3\r\n",
       lines({"T1", "T2", "T3"}), lines({"B1", "", "B3"})},
      {"last line without a line break", "T1\r\nB1", lines({"T1"}), lines({"B1"})},
      {"last line ending in a lone carriage return", "T1\r\nB1\r", lines({"T1"}), lines({"B1\r"})},
      {"carriage returns before the last one of a line", "T1\r\r\nB1\r\r\r\n", lines({"T1\r"}),
       lines({"B1\r\r"})},
      {"lines ended by a lone line feed", "T1\nB1\nT2\nB2", lines({"T1", "T2"}),
       lines({"B1", "B2"})},
      {"every other byte passes unchanged", std::string("\x01\x02\0\x1A\xB6\xFF\r\n\x7F", 9),
       lines({std::string("\x01\x02\0\x1A\xB6\xFF", 6)}), lines({"\x7F"})},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(path("cards.hat"), c.bytes);
    const CardFileContent content = readCardFile(ansi(path("cards.hat")));
    EXPECT_EQ(content.state, CardFileState::Read);
    EXPECT_EQ(owned(content.titles), c.titles);
    EXPECT_EQ(owned(content.bodies), c.bodies);
  }
}

TEST_F(CardFileTest, FileThatCannotBeOpenedReadsAsOneEmptyCardAndSaysWhy) {
  // A folder under the name of a card file exists but cannot be read as one, so it must come back
  // as Unreadable, not Missing.
  std::filesystem::create_directory(path("folder.hat"));
  const std::pair<std::string, CardFileState> cases[] = {
      {"missing.hat", CardFileState::Missing},
      {"missing-folder/cards.hat", CardFileState::Missing},
      {"folder.hat", CardFileState::Unreadable},
  };
  for (const auto& [name, state] : cases) {
    SCOPED_TRACE(name);
    const CardFileContent content = readCardFile(ansi(path(name)));
    EXPECT_EQ(content.state, state);
    EXPECT_FALSE(content.status.reason().empty());
    // The one empty card sets this apart from a file of zero bytes, which gives no card at all.
    // The same lists also come from a file of one empty line, so only the state tells the two
    // apart.
    EXPECT_EQ(owned(content.titles), lines({""}));
    EXPECT_EQ(owned(content.bodies), lines({""}));
  }
}

TEST_F(CardFileTest, WritingEndsEveryLineWithCrLf) {
  // The old content is 29 bytes and the new one 20, so a write that did not shorten the file would
  // leave old bytes at its end.
  writeBytes(path("cards.hat"), "old\r\ncards\r\nthat are longer\r\n");
  EXPECT_TRUE(test::succeeded(
      writeCardFile(ansi(path("cards.hat")), lines({"T1", "", "T3"}), lines({"B1", "B2", ""}))));
  EXPECT_EQ(readBytes(path("cards.hat")), "T1\r\nB1\r\n\r\nB2\r\nT3\r\n\r\n");

  // With no cards the file is emptied, not removed.
  EXPECT_TRUE(test::succeeded(writeCardFile(ansi(path("cards.hat")), Lines{}, Lines{})));
  EXPECT_TRUE(std::filesystem::exists(path("cards.hat")));
  EXPECT_EQ(readBytes(path("cards.hat")), "");
}

TEST_F(CardFileTest, WritingRefusesWhatWouldNotReadBackTheSame) {
  const std::string old = "T\r\nB\r\n";
  writeBytes(path("cards.hat"), old);
  struct Refused {
    Lines titles;
    Lines bodies;
    std::string why;
  };
  // A line feed inside a line would split it in two when read and shift each title and body after
  // it. The reason counts cards from 1, so the fault in the second title is told as card 2.
  const Refused refused[] = {
      {lines({"T1", "T2"}), lines({"B1"}), "every card needs a title and a body"},
      {lines({"T1", "two\r\nlines"}), lines({"B1", "B2"}), "card 2 holds a line feed"},
      {lines({"T"}), lines({"line\nfeed"}), "card 1 holds a line feed"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(writeCardFile(ansi(path("cards.hat")), c.titles, c.bodies).reason(), c.why);
    // The old bytes must outlive each refusal, so the lines have to be checked before the file is
    // emptied.
    EXPECT_EQ(readBytes(path("cards.hat")), old);
  }
}

// A carriage return anywhere in a line, at its end too, is written as it is and read back
// the same, so that a card stored with one can be saved again.
TEST_F(CardFileTest, CarriageReturnsInALineReadBackAsTheyWere) {
  struct RoundTrip {
    AnsiText line;
    std::string bytes;
  };
  const RoundTrip cases[] = {
      {ansi("ti\rtle"), "ti\rtle\r\n"}, {ansi("title\r"), "title\r\r\n"},
      {ansi("\r"), "\r\r\n"},           {ansi("\r\r"), "\r\r\r\n"},
      {ansi("\rtitle"), "\rtitle\r\n"}, {ansi("a\r\rb\r"), "a\r\rb\r\r\n"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    ASSERT_TRUE(
        test::succeeded(writeCardFile(ansi(path("cards.hat")), Lines{c.line}, Lines{c.line})));
    // The line serves as both title and body, so its bytes appear twice.
    EXPECT_EQ(readBytes(path("cards.hat")), c.bytes + c.bytes);
    const CardFileContent content = readCardFile(ansi(path("cards.hat")));
    EXPECT_EQ(owned(content.titles), Lines{c.line});
    EXPECT_EQ(owned(content.bodies), Lines{c.line});
  }
}

TEST_F(CardFileTest, FailedWriteKeepsNothingAndSaysWhy) {
  // Writing does not create the folder the path lacks.
  const Status written =
      writeCardFile(ansi(path("missing-folder/cards.hat")), lines({"T"}), lines({"B"}));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.reason(), "No such file or directory");
}

// A card goes through the whole way: fields joined, name and body encoded, the file written
// and read, the lines decoded and the body split again.
TEST_F(CardFileTest, CardsComeBackFieldByFieldThroughTheCodec) {
  const AnsiText key = ansi("§5");
  using Fields = std::vector<AnsiText>;
  struct Card {
    AnsiText name;
    Fields fields;
  };
  // The last card holds the codes 0, 1, 10, 13 and 26, which the codec escapes. Unescaped, its
  // line feeds would make writeCardFile refuse the card.
  const Card cards[] = {
      {ansi("أحمد بن علي"), test::ansiTexts({"سطر أول\r\nسطر ثان", "0550 12 34 56", "", "", "",
                                             "a@b.dz", "", "b.dz", "1 rue X\r\nAlger\r\n"})},
      {ansi("Empty"), Fields(kBodyFieldCount)},
      {AnsiText::fromBytes(std::string_view("\x01\x0A\x0D\x1A\0", 5)),
       lines({std::string_view("\0\x01\x1A", 3), "", "", "", "", "", "", "", "\r\n"})},
  };
  Lines titles, bodies;
  for (const Card& card : cards) {
    titles.push_back(codeur(key, card.name));
    bodies.push_back(codeur(key, joinBody(card.fields)));
  }
  ASSERT_TRUE(test::succeeded(writeCardFile(ansi(path("cards.hat")), titles, bodies)));

  const CardFileContent content = readCardFile(ansi(path("cards.hat")));
  // The loop below indexes the lists that were read, so a wrong count has to end the test here.
  ASSERT_EQ(content.titles.size(), std::size(cards));
  for (size_t i = 0; i < std::size(cards); ++i) {
    SCOPED_TRACE(i);
    // The same call that encoded the name decodes it, since codeur goes by the wrapper around the
    // text.
    EXPECT_EQ(codeur(key, content.titles[i]), cards[i].name);
    const AnsiText body = codeur(key, content.bodies[i]);
    const auto slots = fieldSplit(body, kBodySeparator);
    // Only the first kBodyFieldCount slots are compared; the split has to give at least that many.
    EXPECT_EQ(Fields(slots.begin(), slots.begin() + kBodyFieldCount), cards[i].fields);
  }
}

}  // namespace
}  // namespace vardelo
