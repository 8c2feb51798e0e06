// vardelo-cards find run as a process on a small card file of Arabic and French cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "card/codec.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/run_cards.h"
#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

// The stored title and body of a card of UTF-8 texts, encoded with key.
StoredCard stored(std::vector<const char*> texts, const AnsiText& key = kDeliveredKey) {
  Card card;
  for (size_t i = 0; i < texts.size(); ++i) card.texts[i] = ansi(texts[i]);
  return card.encoded(CodecKey(key));
}

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override { write({}); }

  // The card file of the cards below, then extra ones.
  void write(const std::vector<StoredCard>& extra) {
    std::vector<StoredCard> cards = {
        stored({"مُحَمَّد الأمين", "", "0550-12-34"}),
        stored({"فاطمة الزهراء", "مهندسة", "", "", "", "", "fatima@example.dz"}),
        stored({"Zoé Martin", "", "", "", "", "", "", "", "zoe.example.fr"}),
        stored({"مصطفى", "", "", "021 45 67", "", "", "", "", "", "إقامة النخيل"}),
    };
    cards.insert(cards.end(), extra.begin(), extra.end());
    std::vector<AnsiText> titles, bodies;
    for (const StoredCard& card : cards) {
      titles.push_back(card.title);
      bodies.push_back(card.body);
    }
    ASSERT_TRUE(test::succeeded(writeCardFile(ansi(file_), titles, bodies)));
  }

  test::Outcome find(std::vector<std::string> args) {
    args.insert(args.begin(), {"find", file_});
    return test::runCards(home_.root(), std::move(args));
  }

  // The names of the cards of find's output, in their order.
  static std::vector<std::string> namesIn(const std::string& json) {
    static const std::string kOpening = "{\"name\": \"";
    std::vector<std::string> names;
    for (size_t at = json.find(kOpening); at != std::string::npos; at = json.find(kOpening, at)) {
      at += kOpening.size();
      names.push_back(json.substr(at, json.find('"', at) - at));
    }
    return names;
  }

  test::TemporaryHome home_;
  const std::string file_ = home_.root() + "/cards.hat";
};

TEST_F(FindTest, FindsTheCardsAsAnArabicReaderExpects) {
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"محمد"}, {"مُحَمَّد الأمين"}},                     // without the marks of the card
      {{"مُحَمَّد"}, {"مُحَمَّد الأمين"}},                     // with them
      {{"مُحـمَّـد"}, {"مُحَمَّد الأمين"}},                   // and tatweel
      {{"الامين"}, {"مُحَمَّد الأمين"}},                   // alef for alef with hamza
      {{"آمين"}, {"مُحَمَّد الأمين"}},                     // alef with madda
      {{"فاطمه الزهراء"}, {"فاطمة الزهراء"}},          // heh for teh marbuta
      {{"مصطفي"}, {"مصطفى"}},                          // yeh for alef maksura
      {{"ZOÉ"}, {"Zoé Martin"}},                       // Latin letter case, accent kept
      {{"zoe martin"}, {}},                            // an accent counts
      {{"٠٥٥٠-١٢"}, {"مُحَمَّد الأمين"}},                  // Arabic-Indic digits
      {{"۰۲۱ ۴۵"}, {"مصطفى"}},                         // Extended Arabic-Indic digits
      {{"مهندسه"}, {"فاطمة الزهراء"}},                 // in a field
      {{"اقامه النخيل"}, {"مصطفى"}},                   // in the last field
      {{"EXAMPLE"}, {"فاطمة الزهراء", "Zoé Martin"}},  // in file order
      {{"--", "-12-"}, {"مُحَمَّد الأمين"}},               // a TEXT that looks like an option
      {{"0550", "--key", "§5"}, {"مُحَمَّد الأمين"}},      // the key given
      {{"غير موجود"}, {}},                             // nowhere
      {{"漢"}, {}},                                    // in no card of the code page
  };
  for (const auto& [args, names] : cases) {
    SCOPED_TRACE(args.back());
    const test::Outcome result = find(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(namesIn(result.out), names) << result.out;
    if (names.empty()) {
      EXPECT_EQ(result.out, "[]\n");
    }
  }
}

TEST_F(FindTest, PrintsTheCardsAsDumpDoes) {
  const test::Outcome result = find({"فاطمه"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "[\n"
            "  {\"name\": \"فاطمة الزهراء\", \"info\": \"مهندسة\", \"mobile\": \"\", "
            "\"phone1\": \"\", \"phone2\": \"\", \"fax\": \"\", \"email1\": "
            "\"fatima@example.dz\", \"email2\": \"\", \"web\": \"\", \"address\": \"\"}\n"
            "]\n");
}

// The cards it could not read may hold the text: the run is no success.
TEST_F(FindTest, NamesACardThatDoesNotDecode) {
  write({stored({"مريم", "محمد"}, ansi("another key"))});
  const test::Outcome result = find({"محمد"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(namesIn(result.out), std::vector<std::string>{"مُحَمَّد الأمين"}) << result.out;
  const std::string file = "vardelo-cards: " + file_;
  EXPECT_EQ(result.err, file +
                            ", line 9 (the name of card 5): does not decode with the codec key: "
                            "made with another key, or damaged\n" +
                            file +
                            ", line 10 (the body of card 5): does not decode with the codec key: "
                            "made with another key, or damaged\n");
}

TEST_F(FindTest, RefusesATextWithNothingToFind) {
  const std::pair<std::vector<std::string>, std::string> wrong[] = {
      {{""}, "TEXT is empty"},
      {{"َّـ"}, "TEXT holds only vowel marks and tatweel, which a search does not count"},
      {{"\xFF"}, "TEXT is not UTF-8"},
      {{}, "find takes FILE and TEXT"},
      {{"a", "b"}, "find takes FILE and TEXT"},
  };
  for (const auto& [args, message] : wrong) {
    SCOPED_TRACE(message);
    const test::Outcome result = find(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("vardelo-cards: " + message + "\nUsage: vardelo-cards", 0), 0u)
        << result.err;
  }
}

}  // namespace
}  // namespace vardelo
