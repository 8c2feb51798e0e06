// What a box takes of what is typed or pasted: the code page's own characters as they are,
// faithful forms for others, and nothing for the rest, which are named.
#include "text/typed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vardelo {
namespace {

std::u16string utf16(std::u32string_view text) {
  std::u16string out;
  for (const char32_t c : text) {
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

TEST(TakeTyped, TakesFaithfulFormsAndNamesWhatHasNone) {
  struct Row {
    std::u32string typed;
    std::string taken;  // in UTF-8
    std::u32string refused;
  };
  const Row rows[] = {
      {U"محمد Hélène 5 €", "محمد Hélène 5 €", U""},
      {U"٠٥٥٠ ۱۲ ३४ ５６", "0550 12 34 56", U""},          // digits of four scripts
      {U"علی کریم", "علي كريم", U""},                      // Farsi yeh, keheh
      {U"\uFEDF\uFEE8\uFE8E\uFEFB", "لنالا", U""},         // presentation forms
      {U"\uFDF2 \uFB90", "الله ك", U""},                   // ligature, keheh form
      {U"\uFDFA", "صلى الله عليه وسلم", U""},              // a ligature of eighteen letters
      {U"ﬁle ①", "file 1", U""},                           // Latin compatibility forms
      {U"Jaure\u0300s \u0627\u0654", "Jaurès أ", U""},     // letter and mark composed
      {U"x中y中ş", "xys", U"中"},                          // no cedilla; the rest left out
      {U"⅓ \U0001F600!", " !", U"⅓\U0001F600"},            // no form that is faithful
      {U"x\u0301", "x", U"\u0301"},                        // a mark nothing takes
      {U"\u064E\u0651\u0650", "\u064E\u0651\u0650", U""},  // marks in their own order
  };
  for (const Row& row : rows) {
    const TakenText taken = takeTyped(utf16(row.typed), 0);
    EXPECT_EQ(toUtf8(taken.text), row.taken);
    EXPECT_EQ(taken.refused, row.refused) << row.taken;
  }
}

TEST(TakeTyped, CursorFollowsWhatWasTakenBeforeIt) {
  struct Row {
    std::u16string typed;
    size_t cursor;
    size_t taken;
  };
  const Row rows[] = {
      {u"ab", 1, 1}, {u"a中b", 2, 1}, {u"a中b", 3, 2}, {u"\uFDF2b", 1, 4}, {u"ab", 2, 2},
  };
  for (const Row& row : rows)
    EXPECT_EQ(takeTyped(row.typed, row.cursor).cursor, row.taken)
        << std::string(row.typed.begin(), row.typed.end()) << " " << row.cursor;
}

}  // namespace
}  // namespace vardelo
