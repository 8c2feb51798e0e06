#include <gtest/gtest.h>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

using Browsing = CardWindowTest;

// While a card is being edited the name list cannot be browsed: the fields keep the card
// being edited and the highlight goes back to it, so that its save takes the right entry.
TEST_F(Browsing, RefusedWhileEditing) {
  startOn({card("bernard", "b¶¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶"), card("Zoé", "z¶¶¶¶¶¶¶¶¶")});
  select(1);
  enterPassword();
  form->modify.trigger();
  type(form->Text3, "0661");

  for (int clicked : {0, 2, -1}) {
    SCOPED_TRACE(clicked);
    h.messages.expect(kBrowsingRefused, MessageAnswer::Ok);
    select(clicked);
    EXPECT_EQ(form->List2.selectedIndex(), 1);
    EXPECT_EQ(toUtf8(form->Text1.text()), "bernard");
    EXPECT_EQ(toUtf8(form->Text3.text()), "0661");
  }
  EXPECT_EQ(h.messages.shown().size(), 3u);
}

// A name longer than the name field's 50 characters shows its first 50 in the list and
// stays whole in its card: two such names alike in their first 50 characters each show
// their own card, and a change to another field stores the name back whole.
TEST_F(Browsing, LongNameShowsItsBeginningInTheListAndStaysWholeInItsCard) {
  const std::string start = std::string(40, 'a') + "بـبـبـبـبـ";  // 50 characters
  const Card first = card(start + "1234567890", "x¶¶¶¶¶¶¶¶¶");
  const Card second = card(start + "ABCDEFGHIJ", "y¶¶¶¶¶¶¶¶¶");
  startOn({first, second});
  for (int entry : {0, 1}) {
    SCOPED_TRACE(entry);
    select(entry);
    EXPECT_EQ(toUtf8(AnsiText(form->List2.shownItem(entry))), start);
    EXPECT_EQ(shownAsCard(), entry == 0 ? first : second);
  }
  type(form->finder, start + "AB");
  EXPECT_EQ(shownAsCard(), second);

  enterPassword();
  form->modify.trigger();
  type(form->Text3, "0661");
  form->savemod.trigger();
  Card changed = second;
  changed[CardText::Mobile] = ansi("0661");
  EXPECT_EQ(storedCards(), (std::vector<Card>{first, changed}));
}

// In the order of the name list.
const std::vector<Card> kNames = {card("أحمد", "a¶¶¶¶¶¶¶¶¶"),  card("محمد", "m¶¶¶¶¶¶¶¶¶"),
                                  card("مريم", "r¶¶¶¶¶¶¶¶¶"),  card("Marc", "c¶¶¶¶¶¶¶¶¶"),
                                  card("maria", "i¶¶¶¶¶¶¶¶¶"), card("Zoé", "z¶¶¶¶¶¶¶¶¶")};

// Each change of the search box, typed or pasted, selects the first name of the list that
// begins with it, letter case not counted, and shows its card.
TEST(Search, SelectsTheFirstNameThatBeginsWithTheText) {
  struct Row {
    const char* typed;
    int found;  // the place in kNames, -1 for none
  };
  const Row rows[] = {
      {"MAR", 3}, {"mari", 4}, {"ZOé", 5}, {"م", 1}, {"مر", 2}, {"أ", 0}, {"x", -1}, {"Zoe", -1},
  };
  Session s;
  s.startOn({kNames[5], kNames[4], kNames[3], kNames[2], kNames[1], kNames[0]});
  ASSERT_EQ(s.names(), (std::vector<std::string>{"أحمد", "محمد", "مريم", "Marc", "maria", "Zoé"}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    s.type(s.form->finder, row.typed);
    EXPECT_EQ(s.form->List2.selectedIndex(), row.found);
    EXPECT_EQ(s.shownAsCard(), row.found < 0 ? Card() : kNames[static_cast<size_t>(row.found)]);
  }
  // No match left every card in its place and nothing current.
  EXPECT_EQ(s.form->List2.count(), 6);
  EXPECT_EQ(s.storedCards(),
            (std::vector<Card>{kNames[5], kNames[4], kNames[3], kNames[2], kNames[1], kNames[0]}));
}

// The search box forgives what a reader does not count: the forms of alef, the vowel marks,
// tatweel, teh marbuta for heh and alef maksura for yeh, as well as letter case; the first
// name of the list that begins with the text so folded is taken.
TEST(Search, FoldsTheTextAsAnArabicReaderExpects) {
  const std::vector<Card> cards = {
      card("أحمد بن علي", "1¶¶¶¶¶¶¶¶¶"), card("احمد سالم", "2¶¶¶¶¶¶¶¶¶"),
      card("مُحَمَّد الصغير", "3¶¶¶¶¶¶¶¶¶"), card("فاطمة الزهراء", "4¶¶¶¶¶¶¶¶¶"),
      card("مصطفى", "5¶¶¶¶¶¶¶¶¶"),       card("Chérif", "6¶¶¶¶¶¶¶¶¶")};
  struct Row {
    const char* typed;
    const char* found;  // empty for none
  };
  const Row rows[] = {
      {"احمد", "أحمد بن علي"},
      {"إحمد س", "احمد سالم"},
      {"محمد", "مُحَمَّد الصغير"},
      {"مـحـمـد ال", "مُحَمَّد الصغير"},
      {"مُحمد", "مُحَمَّد الصغير"},
      {"فاطمه", "فاطمة الزهراء"},
      {"مصطفي", "مصطفى"},
      {"CHé", "Chérif"},
      {"che", ""},
      {"ـ", "أحمد بن علي"},
  };
  Session s;
  s.startOn(cards);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    s.type(s.form->finder, row.typed);
    EXPECT_EQ(toUtf8(s.form->List2.selectedText()), row.found);
    EXPECT_EQ(toUtf8(s.form->Text1.text()), row.found);
  }
}

TEST(Search, OnAnEmptyListFindsNothingAndEmptiesTheFields) {
  Session s;
  s.start(s.programFolder() + "\r\nabsent.hat\r\n");
  s.h.clock.advance(500);
  s.type(s.form->finder, "a");
  EXPECT_EQ(s.form->List2.selectedIndex(), -1);
  EXPECT_EQ(s.shownAsCard(), Card());
}

// While a card is edited the search is refused once a change, like a click, and the card
// being edited is saved over its own entry.
TEST(Search, RefusedWhileEditing) {
  Session s;
  s.startOn({kNames[3], kNames[5]});
  s.select(1);
  s.enterPassword();
  s.form->modify.trigger();
  s.type(s.form->Text3, "0661");
  for (const char* typed : {"M", "Ma"}) {
    s.h.messages.expect(kBrowsingRefused, MessageAnswer::Ok);
    s.type(s.form->finder, typed);
    EXPECT_EQ(toUtf8(s.form->List2.selectedText()), "Zoé");
    EXPECT_EQ(toUtf8(s.form->Text1.text()), "Zoé");
    EXPECT_EQ(toUtf8(s.form->Text3.text()), "0661");
  }
  s.form->savemod.trigger();
  EXPECT_EQ(s.storedCards(), (std::vector<Card>{kNames[3], card("Zoé", "z¶0661¶¶¶¶¶¶¶¶")}));
}

}  // namespace
}  // namespace vardelo::test
