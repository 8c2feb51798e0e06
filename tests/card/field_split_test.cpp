#include "card/field_split.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/ansi_texts.h"

namespace vardelo {
namespace {

// "¶" in the tests' UTF-8 literals stands for the body separator.
AnsiText body(const std::string& utf8) { return ansi(utf8); }

std::vector<AnsiText> firstSlots(const std::array<AnsiView, kFieldSlotCount>& slots, size_t n) {
  return std::vector<AnsiText>(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(n));
}

struct SplitCase {
  const char* what;
  std::string text;
  std::vector<AnsiText> fields;
};

TEST(FieldSplitTest, BodyGivesItsNineFields) {
  const SplitCase cases[] = {
      {"nine separators", "a¶b¶c¶d¶e¶f¶g¶h¶i¶",
       test::ansiTexts({"a", "b", "c", "d", "e", "f", "g", "h", "i"})},
      {"text after the last separator is not used", "a¶b¶c¶d¶e¶f¶g¶h¶i¶tail",
       test::ansiTexts({"a", "b", "c", "d", "e", "f", "g", "h", "i"})},
      {"empty fields", "¶¶¶¶¶¶¶¶¶", test::ansiTexts({"", "", "", "", "", "", "", "", ""})},
      {"line breaks stay inside their field", "one\r\ntwo¶b¶c¶d¶e¶f¶g¶h¶x\r\ny¶",
       test::ansiTexts({"one\r\ntwo", "b", "c", "d", "e", "f", "g", "h", "x\r\ny"})},
      {"an extra separator moves the later fields on and drops the last",
       "info¶mob¶ile¶p1¶p2¶fax¶e1¶e2¶web¶address¶",
       test::ansiTexts({"info", "mob", "ile", "p1", "p2", "fax", "e1", "e2", "web"})},
      {"five separators repeat with an empty slot between", "1¶2¶3¶4¶5¶",
       test::ansiTexts({"1", "2", "3", "4", "5", "", "1", "2", "3"})},
      {"no separator", "no separator at all",
       test::ansiTexts({"", "", "", "", "", "", "", "", ""})},
      {"empty text", "", test::ansiTexts({"", "", "", "", "", "", "", "", ""})},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(firstSlots(fieldSplit(body(c.text), kBodySeparator), kBodyFieldCount), c.fields);
  }
}

TEST(FieldSplitTest, MakesFifteenPassesStartingAgainAfterEachMiss) {
  const AnsiText text = body("a¶b¶");
  const auto slots = fieldSplit(text, kBodySeparator);
  EXPECT_EQ(
      firstSlots(slots, kFieldSlotCount),
      test::ansiTexts({"a", "b", "", "a", "b", "", "a", "b", "", "a", "b", "", "a", "b", ""}));
}

TEST(FieldSplitTest, RecoverySeparatorCutsTheRecoveryRecord) {
  EXPECT_EQ(firstSlots(fieldSplit(ansi("a}b}c}"), kRecoverySeparator), 10),
            test::ansiTexts({"a", "b", "c", "", "a", "b", "c", "", "a", "b"}));
  // A "¶" is only text to the recovery split, as "}" is to the body split.
  EXPECT_EQ(fieldSplit(body("x¶y}"), kRecoverySeparator)[0], body("x¶y"));
  EXPECT_EQ(fieldSplit(body("x}y¶"), kBodySeparator)[0], ansi("x}y"));
}

// Long texts of any bytes, the separators anywhere: beside and between bytes that differ from
// the separator in one bit, at the start and end of every group of eight.
TEST(FieldSplitTest, FindsTheSeparatorsOfLongTextsWhereverTheyStand) {
  std::mt19937 random(7);
  for (const char separator : {kBodySeparator, kRecoverySeparator, '\0', '\x80', '\xFF', 'a'}) {
    for (int round = 0; round < 200; ++round) {
      SCOPED_TRACE(testing::Message() << "separator " << int(separator) << ", round " << round);
      AnsiText text(random() % 160, '\0');
      for (char& c : text) {
        const unsigned pick = random() % 4;
        c = pick == 0   ? separator
            : pick == 1 ? static_cast<char>(separator ^ (1 << random() % 8))
                        : static_cast<char>(random());
      }
      // The pieces that each end at a separator, in order: slot i holds piece i, an empty slot
      // follows the last, and the pieces start again.
      std::vector<std::string_view> pieces;
      for (std::string_view rest = text.bytes(); rest.find(separator) != std::string_view::npos;) {
        pieces.push_back(rest.substr(0, rest.find(separator)));
        rest.remove_prefix(pieces.back().size() + 1);
      }
      const auto slots = fieldSplit(text, separator);
      for (size_t i = 0; i < kFieldSlotCount; ++i) {
        const size_t turn = i % (pieces.size() + 1);
        EXPECT_EQ(slots[i].bytes(), turn < pieces.size() ? pieces[turn] : std::string_view()) << i;
      }
    }
  }
}

TEST(FieldSplitTest, JoinedBodyHasASeparatorAfterEveryField) {
  const std::vector<AnsiText> fields =
      test::ansiTexts({"info\r\nmore", "", "0550", "", "", "", "a@b.dz", "", "x"});
  const AnsiText joined = joinBody(fields);
  EXPECT_EQ(joined, body("info\r\nmore¶¶0550¶¶¶¶a@b.dz¶¶x¶"));
  EXPECT_EQ(firstSlots(fieldSplit(joined, kBodySeparator), kBodyFieldCount), fields);
  EXPECT_EQ(joinBody(std::vector<AnsiText>(kBodyFieldCount)), body("¶¶¶¶¶¶¶¶¶"));
}

}  // namespace
}  // namespace vardelo
