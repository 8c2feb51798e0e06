#include <gtest/gtest.h>

#include "card/card_file.h"
#include "card/codec.h"
#include "tests/support/headless.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

using test::Headless;
using test::TemporaryHome;

const AnsiText kKey = ansi("§5");

struct Card {
  const char* name;
  const char* body;
};

// Writes a card file of plain names and bodies, encoded as the program stores them.
void writeCards(const std::string& path, std::initializer_list<Card> cards) {
  std::vector<AnsiText> titles, bodies;
  for (const Card& c : cards) {
    titles.push_back(codeur(kKey, ansi(c.name)));
    bodies.push_back(codeur(kKey, ansi(c.body)));
  }
  ASSERT_FALSE(writeCardFile(path, titles, bodies));
}

class StartUp : public ::testing::Test {
 protected:
  TemporaryHome home;
  Headless h;
  std::unique_ptr<CardWindow> form;

  void startWith(const std::string& settings) {
    test::writeBytes(home.settingsFolder() + "/doroviri.ini", settings);
    form = std::make_unique<CardWindow>(h.app, h.services, kKey);
    h.clock.attach(*form);
    h.clock.attach(form->aboutWindow());
    form->start();
  }
};

TEST_F(StartUp, SplashThenFirstCardOfTheLastFile) {
  const std::string folder = home.programFolder() + "/";
  writeCards(folder + "amis.hat", {{"Zoé", "a¶b¶c¶d¶e¶f¶g¶h¶i¶"},
                                   {"أحمد", "x¶¶¶¶¶¶¶¶¶"},
                                   {"bernard", "1¶2¶3¶4¶5¶6¶7¶8¶9¶"}});
  startWith(folder + "\r\namis.hat\r\n");

  EXPECT_TRUE(form->aboutWindow().visible());
  EXPECT_FALSE(form->visible());
  EXPECT_EQ(form->List2.count(), 0);

  h.clock.advance(500);
  EXPECT_FALSE(form->aboutWindow().loaded());
  EXPECT_TRUE(form->visible());
  ASSERT_EQ(form->List2.count(), 3);
  // Arabic names come first, as an Arabic reader orders them; case does not count.
  EXPECT_EQ(toUtf8(form->List2.item(0)), "أحمد");
  EXPECT_EQ(toUtf8(form->List2.item(1)), "bernard");
  EXPECT_EQ(toUtf8(form->List2.item(2)), "Zoé");
  EXPECT_EQ(toUtf8(form->Text1.text()), "أحمد");
  EXPECT_EQ(toUtf8(form->Text2.text()), "x");
  EXPECT_EQ(toUtf8(form->counter.caption()), " عـدد المسجلـين : 3");
  EXPECT_EQ(form->Text1.backColour(), Colour::rgb(255, 159, 255));
  h.clock.advance(500);
  EXPECT_EQ(form->Text1.backColour(), Colour::rgb(195, 255, 71));
  EXPECT_EQ(h.keyboard.focusedAtEachStroke(), (std::vector<std::string>{"Text1", "Text2"}));
}

}  // namespace
}  // namespace vardelo
