#include "card/card_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/card_file.h"
#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

const CodecKey kKey(ansi("§5"));

Card named(const std::string& name) {
  Card card;
  card[CardText::Name] = ansi(name);
  return card;
}

std::string numbered(int i) { return "بطاقة " + std::to_string(i); }

// A name is taken while a card has it, the card a change replaces not counting: so in a file
// that holds a name twice, and after cards come and go, past the room the list first made.
TEST(CardListNames, ANameIsTakenWhileACardHasIt) {
  test::TemporaryHome home;
  const AnsiText path = ansi(home.root() + "/cards.hat");
  std::vector<AnsiText> titles, bodies;
  for (int i = 0; i < 1000; ++i) {
    const StoredCard stored = named(i == 500 ? numbered(7) : numbered(i)).encoded(kKey);
    titles.push_back(stored.title);
    bodies.push_back(stored.body);
  }
  ASSERT_TRUE(test::succeeded(writeCardFile(path, titles, bodies)));
  CardList list(kKey);
  list.load(path);
  ASSERT_EQ(list.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(list.nameTaken(ansi(numbered(i))), i != 500) << i;
  EXPECT_TRUE(list.nameTaken(ansi(numbered(7)), 7));
  EXPECT_TRUE(list.nameTaken(ansi(numbered(7)), 500));
  EXPECT_FALSE(list.nameTaken(ansi(numbered(8)), 8));

  ASSERT_TRUE(list.remove(7).done());
  EXPECT_TRUE(list.nameTaken(ansi(numbered(7))));
  EXPECT_FALSE(list.nameTaken(ansi(numbered(7)), 499));
  ASSERT_TRUE(list.replace(0, named("جديد")).done());
  EXPECT_FALSE(list.nameTaken(ansi(numbered(0))));
  EXPECT_TRUE(list.nameTaken(ansi("جديد")));
  for (int i = 1000; i < 3000; ++i) {
    const StoredCard stored = named(numbered(i)).encoded(kKey);
    list.append(stored.title, stored.body, ansi(numbered(i)));
  }
  for (int i = 1; i < 3000; ++i) EXPECT_EQ(list.nameTaken(ansi(numbered(i))), i != 500) << i;
  EXPECT_FALSE(list.nameTaken(ansi(numbered(3000))));
}

}  // namespace
}  // namespace vardelo
