// Texts from other programs taken into the code page: what it holds as it is, the nearest
// faithful form of the rest, "?" where there is none, and each character not kept named once.
#include "text/faithful_form.h"

#include <gtest/gtest.h>

#include <string>

namespace vardelo {
namespace {

TEST(FaithfulForm, TakesTheNearestFormOfEachCharacterAndNamesIt) {
  struct Row {
    std::string given;  // UTF-8
    std::string taken;  // UTF-8
    std::u32string replaced, unheld;
  };
  const Row rows[] = {
      {"محمد Hélène 5 € ¶", "محمد Hélène 5 € ¶", U"", U""},
      {"٠٥٥٠ ۱۲۳ ५", "0550 123 5", U"٠٥۱۲۳५", U""},    // digits of three scripts
      {"علی کریم ۀ ۃ", "علي كريم ه ة", U"یکۀۃ", U""},  // Persian and Urdu letters
      {"ٹ ڈ ڑ ہ ھ ے", "ٹ ڈ ڑ ہ ھ ے", U"", U""},        // Urdu letters the code page holds
      {"ۂ", "ہ", U"ۂ", U""},                           // a mark the code page lacks
      {"\uFEDF\uFEE8\uFE8E\uFEFB \uFDF2", "لنالا الله", U"\uFEDF\uFEE8\uFE8E\uFEFB\uFDF2", U""},
      {"ＡＢ１ ﬁ", "AB1 fi", U"ＡＢ１ﬁ", U""},               // full-width forms, ligature
      {"\u066B\u066C", ",.", U"\u066B\u066C", U""},          // ICU's fallbacks
      {"É À ß ñ Ł ǖ Ǖ", "E A ss n L ü U", U"ÉÀßñŁǖǕ", U""},  // Latin letters
      {"E\u0301mile e\u0300", "Emile è", U"É", U""},         // decomposed, as some write
      {"x\u0301", "x", U"\u0301", U"\u0301"},                // a mark nothing takes
      {"note \U0001F600 漢\U0001F600", "note ? ??", U"\U0001F600漢", U"\U0001F600漢"},
      {"a\xFF"
       "b",
       "a?b", U"\uFFFD", U"\uFFFD"},  // a byte that begins no character
  };
  for (const Row& row : rows) {
    AnsiText out = ansi("<");
    UnkeptCharacters unkept;
    appendFaithfulUtf8(row.given, out, unkept);
    EXPECT_EQ(toUtf8(out), "<" + row.taken) << row.given;
    EXPECT_EQ(utf8Of(unkept.replaced), utf8Of(row.replaced)) << row.given;
    EXPECT_EQ(utf8Of(unkept.unheld), utf8Of(row.unheld)) << row.given;
  }
}

}  // namespace
}  // namespace vardelo
