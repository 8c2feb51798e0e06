// What a search finds in a text of the code page, as an Arabic reader expects it.
#include "text/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/ansi_text.h"

namespace vardelo {
namespace {

// Whether searching for text (UTF-8) finds it inside the texts (UTF-8, of the code page).
bool finds(std::string_view text, const std::vector<std::string>& inside) {
  TextSearch::Refusal why{};
  std::optional<TextSearch> search = TextSearch::of(text, why);
  EXPECT_TRUE(search.has_value()) << "refused: " << static_cast<int>(why);
  if (!search) return false;
  std::vector<AnsiText> ansiTexts;
  for (const std::string& t : inside) ansiTexts.push_back(ansi(t));
  const std::vector<AnsiView> views(ansiTexts.begin(), ansiTexts.end());
  return search->foundInAny(views);
}

struct Case {
  const char* card;
  const char* text;
  bool found;
};

TEST(TextSearchTest, FoldsAsAnArabicReaderExpects) {
  const Case cases[] = {
      {"مُحَمَّد", "محمد", true},  // fatha, damma, shadda
      {"محمد", "مُحَمَّد", true},
      {"مِسْك", "مسك", true},                      // kasra, sukun
      {"كتابٌ شكراً بيتٍ", "كتاب شكرا بيت", true},  // the three tanwin
      {"شكرا", "شكراً", true},
      {"الله", "اللٰه", true},     // superscript alef, outside the code page
      {"الله", "ٱلله", true},     // alef wasla, outside the code page
      {"مـحـمـد", "محمد", true},  // tatweel
      {"محمد", "مــحمد", true},
      {"أحمد", "احمد", true},  // each form of alef
      {"احمد", "أحمد", true},
      {"إيمان", "ايمان", true},
      {"آمنة", "امنه", true},
      {"أحمد", "إحمد", true},
      {"أحمد", "ا\u0654حمد", true},  // hamza above as a mark of its own, composed by ICU
      {"فاطمة", "فاطمه", true},      // teh marbuta as heh
      {"فاطمه", "فاطمة", true},
      {"مصطفى", "مصطفي", true},  // alef maksura as yeh
      {"مصطفي", "مصطفى", true},
      {"Zineb", "zINEB", true},      // Latin letter case
      {"Zoé", "ZOÉ", true},          // É, outside the code page, folds to é
      {"café", "CAFE\u0301", true},  // e and a combining acute, composed by ICU
      {"Œuvre", "œUVRE", true},
      {"5 µm", "μM", true},     // ICU folds the micro sign to Greek mu
      {"0550", "٠٥٥٠", true},   // Arabic-Indic digits
      {"0550", "۰۵۵۰", true},   // Extended Arabic-Indic digits
      {"café", "cafe", false},  // accents count
      {"cafe", "café", false},
      {"cafe", "cafe\u0301", false},
      {"سؤال", "سوال", false},  // hamza on waw is not an alef form
      {"محمد", "محمود", false},
      {"0550", "٠٥٥١", false},
      {"محمد", "محمد漢", false},  // a character no card can hold
      {"ab", "b\r\nc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " / " + c.text);
    EXPECT_EQ(finds(c.text, {c.card}), c.found);
  }
}

TEST(TextSearchTest, FindsInsideOneTextNeverAcrossTwo) {
  EXPECT_TRUE(finds("b\r\nc", {"x", "ab\r\ncd"}));
  EXPECT_FALSE(finds("bc", {"ab", "cd"}));
  EXPECT_FALSE(finds("a", {}));
  EXPECT_TRUE(finds("a", {"", "A"}));
}

// The table that folds the texts of cards and ICU's folding of the searched text agree on
// every character of the code page.
TEST(TextSearchTest, EveryCharacterOfTheCodePageFindsItself) {
  const std::u16string ignored = u"\u064B\u064C\u064D\u064E\u064F\u0650\u0651\u0652\u0640";
  for (int b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    SCOPED_TRACE(b);
    TextSearch::Refusal why{};
    std::optional<TextSearch> search = TextSearch::of(utf8Of(byte), why);
    if (ignored.find(unicodeOf(byte)) != std::u16string::npos) {
      EXPECT_FALSE(search.has_value());
      EXPECT_EQ(why, TextSearch::Refusal::OnlyIgnored);
      continue;
    }
    ASSERT_TRUE(search.has_value());
    const AnsiText text(1, static_cast<char>(byte));
    EXPECT_TRUE(search->foundInAny(std::vector<AnsiView>{text}));
  }
}

TEST(TextSearchTest, RefusesATextWithNothingToFind) {
  const std::pair<std::string, TextSearch::Refusal> refused[] = {
      {"", TextSearch::Refusal::Empty},
      {"\xFF", TextSearch::Refusal::NotUtf8},
      {"a\xC0\xAE", TextSearch::Refusal::NotUtf8},     // an overlong form
      {"\xED\xA0\x80", TextSearch::Refusal::NotUtf8},  // a surrogate
      {"َّـٌ", TextSearch::Refusal::OnlyIgnored},
  };
  for (const auto& [text, reason] : refused) {
    SCOPED_TRACE(text);
    TextSearch::Refusal why{};
    EXPECT_FALSE(TextSearch::of(text, why).has_value());
    EXPECT_EQ(why, reason);
  }
}

}  // namespace
}  // namespace vardelo
