/*
 * Closes the card window while it is browsing and while a new card is being edited, then looks at
 * what still runs and what is on disk. Browsing ends the program without a question, even with the
 * About window open. During an edit a yes/no box decides: No leaves window and edit as they were,
 * Yes drops the edit. In the cases that read the settings file, it must name the folder and card
 * file in use, whatever the answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

const std::vector<Card> kCards = {card("أحمد", "a¶¶¶¶¶¶¶¶¶"), card("bernard", "b¶¶¶¶¶¶¶¶¶")};

// A card file in a folder of its own, which the settings file must keep naming.
class ShutDown : public CardWindowTest {
 protected:
  // The closing slash matters: the file name is appended directly, and the settings line is
  // compared with it included.
  std::string folder() const { return home.root() + "/cartes/"; }
  std::string savedSettings() const { return folder() + "\r\namis.hat\r\n"; }

  void SetUp() override {
    std::filesystem::create_directories(folder());
    startOn(kCards, folder());
  }
  // Ctrl+N after the password.
  void beginEdit() {
    enterPassword();
    form->newfiche.trigger();
  }
  // Call this before the close, since the scripted answer must be waiting when the box appears.
  void expectConfirmation(MessageAnswer answer) {
    h.messages.expect({ansi("،تأكد من أنك قد قمت بحفظ عملك قبل المغادرة ") + kCrLf +
                           ansi("                                     ، نعم للخروج بأمان تام ") +
                           kCrLf + ansi("                      .و  لا للعودة إلى البرنامج و الحفظ"),
                       MessageButtons::YesNoDefaultNo, MessageIcon::Critical, kCaption},
                      answer);
  }
};

TEST(ShutDownBrowsing, EndsAtOnceWhicheverWayTheCloseIsAsked) {
  const std::vector<std::pair<const char*, std::function<void(CardWindow&)>>> ways = {
      {"close box", [](CardWindow& w) { w.close(); }},
      {"exit command", [](CardWindow& w) { w.endme.trigger(); }},
      {"double-click on the background", [](CardWindow& w) { w.userDoubleClicked(); }},
  };
  for (const auto& [way, ask] : ways) {
    SCOPED_TRACE(way);
    // A fresh session for each way, because the one before has already ended its program.
    Session s;
    std::filesystem::create_directories(s.home.root() + "/cartes/");
    s.startOn(kCards, s.home.root() + "/cartes/");
    ask(*s.form);
    EXPECT_TRUE(s.h.app.ended());
    EXPECT_FALSE(s.form->loaded());
    EXPECT_EQ(readBytes(s.settingsPath()), s.home.root() + "/cartes/\r\namis.hat\r\n");
  }
}

TEST_F(ShutDown, BrowsingEndsWithTheAboutWindowOpen) {
  form->aboutme.trigger();
  form->close();
  EXPECT_TRUE(h.app.ended());
  EXPECT_FALSE(about().loaded());
  EXPECT_EQ(readBytes(settingsPath()), savedSettings());
}

TEST_F(ShutDown, EditingAnsweredNoStaysOpenWithTheSettingsWritten) {
  beginEdit();
  expectConfirmation(MessageAnswer::No);
  EXPECT_FALSE(form->close());
  EXPECT_FALSE(h.app.ended());
  EXPECT_TRUE(form->loaded());
  EXPECT_TRUE(form->visible());
  EXPECT_TRUE(editing());
  EXPECT_EQ(readBytes(settingsPath()), savedSettings());
  EXPECT_EQ(toUtf8(form->road.caption()), folder());
}

TEST_F(ShutDown, EditingAnsweredYesEndsWithoutSaving) {
  // From here on the window is editing, which is what makes the close ask.
  beginEdit();
  form->Text3.setText(ansi("0661"));
  expectConfirmation(MessageAnswer::Yes);
  form->close();
  EXPECT_TRUE(h.app.ended());
  // The 0661 typed above must not reach the file, which still holds the two starting cards byte
  // for byte.
  EXPECT_EQ(readBytes(folder() + "amis.hat"), cardFileBytes(kCards));
  EXPECT_EQ(readBytes(settingsPath()), savedSettings());
}

// The About window opened from the menu keeps the program running until it is closed too.
TEST_F(ShutDown, EditingAnsweredYesWaitsForTheAboutWindow) {
  form->aboutme.trigger();
  beginEdit();
  expectConfirmation(MessageAnswer::Yes);
  form->close();
  EXPECT_FALSE(form->loaded());
  EXPECT_TRUE(about().loaded());
  EXPECT_FALSE(h.app.ended());
  // With the card window already unloaded, this click closes the last window, and only then does
  // the program end.
  about().userClicked();
  EXPECT_TRUE(h.app.ended());
}

}  // namespace
}  // namespace vardelo::test
