// The marks that keep numbers in the order they are written, and the positions across them.
#include "controls/qt/reading_order.h"

#include <gtest/gtest.h>

namespace vardelo {
namespace {

// "[" and "]" stand for the marks around a number.
QString marked(const char* text) {
  QString shown = QString::fromUtf8(text);
  shown.replace(u'[', QChar(0x2066));
  shown.replace(u']', QChar(0x2069));
  return shown;
}

TEST(ReadingOrder, MarksNumbersThatTheArabicAroundThemWouldTurnRound) {
  struct Row {
    const char* text;
    const char* shown;
  };
  const Row rows[] = {
      {"", ""},
      {"محمد", "محمد"},
      {"8 avenue Jean Jaurès", "8 avenue Jean Jaurès"},  // a Latin line reads by itself
      {"0550 12 34 56", "0550 12 34 56"},                // so does a line with no letter
      {"داخلي 215 / 021 45 67 89", "داخلي [215 / 021 45 67 89]"},
      {"215 / 021 داخلي", "[215 / 021] داخلي"},  // before the first letter of an Arabic line
      {"هاتف +213 550 12 34 56.", "هاتف [+213 550 12 34 56]."},
      {"شارع 12", "شارع 12"},  // one group keeps its order by itself
      {"داخلي 215 / ", "داخلي 215 / "},
      {"poste داخلي 215 / 021", "poste داخلي [215 / 021]"},  // digits after Arabic letters
      {"داخلي 215 / 021 poste 12 34", "داخلي [215 / 021] poste 12 34"},
      {"Lyon\n69007 ليون 1 2\nرقم 1-2", "Lyon\n69007 ليون [1 2]\nرقم [1-2]"},  // line by line
  };
  for (const Row& row : rows) {
    const QString text = QString::fromUtf8(row.text);
    EXPECT_EQ(shownForm(text), marked(row.shown)) << row.text;
    EXPECT_EQ(withoutMarks(shownForm(text)), text) << row.text;
  }
}

// In a view whose every line reads right to left, a number before any letter is in an
// Arabic line; after a Latin word it reads with it.
TEST(ReadingOrder, LinesOfARightToLeftViewMarkNumbersBeforeAnyLetter) {
  const std::pair<const char*, const char*> rows[] = {
      {"0550 12 34 56", "[0550 12 34 56]"},
      {"12 34 Bob", "[12 34] Bob"},
      {"Bob 12 34", "Bob 12 34"},
      {"0550", "0550"},
  };
  for (const auto& [text, shown] : rows)
    EXPECT_EQ(shownForm(QString::fromUtf8(text), true), marked(shown)) << text;
}

TEST(ReadingOrder, PositionsKeepToTheCharacterBeforeThem) {
  const QString shown = marked("ك [1 2] م");  // ك, space, [, 1, space, 2, ], space, م
  struct Row {
    int text;
    int shown;
  };
  const Row rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 9}};
  for (const Row& row : rows) {
    EXPECT_EQ(shownPosition(shown, row.text), row.shown) << row.text;
    EXPECT_EQ(textPosition(shown, row.shown), row.text) << row.shown;
  }
  EXPECT_EQ(shownPosition(shown, 99), 9);
  EXPECT_EQ(textPosition(shown, 3), 2);  // just inside the mark
  EXPECT_EQ(textPosition(shown, 7), 5);  // just after the closing mark
}

}  // namespace
}  // namespace vardelo
