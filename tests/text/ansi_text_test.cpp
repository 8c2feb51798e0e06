// What AnsiText promises: it meets UTF-8 and raw bytes only where a conversion is written.
#include "text/ansi_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace vardelo {
namespace {

static_assert(!std::is_convertible_v<std::string, AnsiText>);
static_assert(!std::is_convertible_v<std::string_view, AnsiText>);
static_assert(!std::is_convertible_v<const char*, AnsiText>);
static_assert(!std::is_convertible_v<AnsiText, std::string>);
static_assert(!std::is_convertible_v<AnsiText, std::string_view>);
static_assert(!std::is_convertible_v<std::string_view, AnsiView>);
static_assert(!std::is_convertible_v<const char*, AnsiView>);
static_assert(!std::is_convertible_v<AnsiView, std::string_view>);
static_assert(!std::is_convertible_v<AnsiView, AnsiText>);
static_assert(std::is_convertible_v<AnsiText, AnsiView>);

TEST(AnsiText, FailingTestsShowItInUtf8) {
  EXPECT_EQ(testing::PrintToString(ansi("سلام Zoé")), "\"سلام Zoé\"");
  EXPECT_EQ(testing::PrintToString(AnsiView(ansi("é"))), "\"é\"");
}

// A failure's reason comes in UTF-8 from the system, in the user's language: it must show
// whole, with a mark only where the code page has no character.
TEST(AnsiText, FromUtf8ReplacingMarksOnlyWhatTheCodePageLacks) {
  struct Row {
    std::string utf8;
    std::string shown;  // in UTF-8
  };
  const Row rows[] = {
      {"", ""},
      {"No space left on device", "No space left on device"},
      {"Aucun fichier ou dossier de ce type", "Aucun fichier ou dossier de ce type"},
      {"لا مساحة كافية: é", "لا مساحة كافية: é"},
      {"Нет места", "??? ?????"},  // Cyrillic: none of it in the code page
      {"a\xFF\xC3"
       "b",
       "a??b"},                         // bytes that begin no character
      {"x\xE2\x82", "x??"},             // a character cut short at the end
      {"\xF0\x9F\x98\x80 ok", "? ok"},  // one character outside the BMP: one mark
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    EXPECT_EQ(toUtf8(fromUtf8Replacing(row.utf8)), row.shown);
  }
}

}  // namespace
}  // namespace vardelo
