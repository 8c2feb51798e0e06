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

}  // namespace
}  // namespace vardelo
