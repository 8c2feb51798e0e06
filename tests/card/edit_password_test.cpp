/*
 * Checks how edit passwords are hashed and compared. hashPassword fills a string with a newly
 * salted hash, and checkPassword answers Matches, Differs or Unusable for such a string and the
 * typed bytes. Most checks share one cheap hash; the delivered one comes from the program
 * settings.
 */
#include "card/edit_password.h"

#include <gtest/gtest.h>

#include "card/program_settings.h"
#include "tests/support/headless.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

// A new hash of password, quick to make.
std::string quickHashOf(std::string_view password) {
  std::string hash;
  const Status made = hashPassword(password, hash, HashCost::Least);
  EXPECT_TRUE(made.ok()) << made.reason();
  return hash;
}

// A quick hash of "kestrin", made once for the whole file.
const std::string& quickHash() {
  // Made on the first call, inside a running test, so a failed expectation in quickHashOf is
  // reported by that test.
  static const std::string hash = quickHashOf("kestrin");
  return hash;
}

TEST(EditPassword, OnlyTheSameCharactersMatch) {
  const std::pair<std::string, PasswordCheck> cases[] = {
      {"kestrin", PasswordCheck::Matches},  {"Kestrin", PasswordCheck::Differs},
      {"KESTRIN", PasswordCheck::Differs},  {" kestrin", PasswordCheck::Differs},
      {"kestrin ", PasswordCheck::Differs}, {"", PasswordCheck::Differs},
      {"Password", PasswordCheck::Differs}, {"kestrins", PasswordCheck::Differs},
      {"kestri", PasswordCheck::Differs},
  };
  for (const auto& [typed, check] : cases) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(checkPassword(quickHash(), typed), check);
  }
}

TEST(EditPassword, ASettingThatIsNoHashIsUnusable) {
  const std::string& hash = quickHash();
  const std::string unusable[] = {
      "",
      "kestrin",
      hash.substr(0, hash.rfind('$')),
      "$argon2id$v=19$m=8,t=1,p=1$not base64$at all",
      std::string(200, 'a'),
      hash + std::string(200, 'a'),
      hash + std::string(1, '\0') + "and more",
  };
  for (const std::string& setting : unusable) {
    SCOPED_TRACE(testing::PrintToString(setting));
    // The last setting would pass as a good hash if it were cut at its zero byte, so "kestrin"
    // must give Unusable for it, not Matches.
    for (const std::string typed : {"kestrin", "", "and more"})
      EXPECT_EQ(checkPassword(setting, typed), PasswordCheck::Unusable);
  }
}

TEST(EditPassword, TheDeliveredHashIsThatOfTheDeliveredPassword) {
  const test::TemporaryHome home;
  // The temporary home has to be in place before the settings are loaded.
  const std::string hash = ProgramSettings::load().editPasswordHash();
  EXPECT_EQ(checkPassword(hash, "kestrin"), PasswordCheck::Matches);
  EXPECT_EQ(checkPassword(hash, "Kestrin"), PasswordCheck::Differs);
}

TEST(EditPassword, EachHashHasItsOwnSaltAndBothMatch) {
  const std::string again = quickHashOf("kestrin");
  EXPECT_NE(again, quickHash());
  EXPECT_EQ(checkPassword(again, "kestrin"), PasswordCheck::Matches);
  EXPECT_EQ(checkPassword(quickHash(), "kestrin"), PasswordCheck::Matches);
}

TEST(EditPassword, AnArabicPasswordIsCheckedByItsWindows1256Bytes) {
  const AnsiText password = ansi("كلمة السر");
  // The bytes are hashed as given: an Arabic letter is one byte in Windows-1256 but two in UTF-8,
  // so the same words in the other encoding differ.
  const std::string hash = quickHashOf(password.bytes());
  EXPECT_EQ(checkPassword(hash, password.bytes()), PasswordCheck::Matches);
  EXPECT_EQ(checkPassword(hash, "كلمة السر"), PasswordCheck::Differs);  // its UTF-8
}

}  // namespace
}  // namespace vardelo
