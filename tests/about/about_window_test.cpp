#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

const std::vector<std::string> kNames = {"أحمد", "bernard"};

// The card window after the splash, with the About window then opened from its menu.
class AboutWindowTest : public CardWindowTest {
 protected:
  void SetUp() override {
    startOn({card("bernard", "b¶¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶")});
    h.keyboard.forget();
    // Were the card file loaded again, the list would come out empty.
    std::filesystem::remove(programFolder() + "amis.hat");
    form->aboutme.trigger();
  }
};

TEST_F(AboutWindowTest, OpensFromTheMenuAndClosesOnAClick) {
  ASSERT_TRUE(about().loaded());
  EXPECT_TRUE(about().visible());
  EXPECT_TRUE(about().topMost());
  EXPECT_FALSE(about().showInTaskbar());
  EXPECT_EQ(h.app.activeWindow(), &about());
  EXPECT_EQ(toUtf8(about().caption()), "About me");
  EXPECT_EQ(about().backColour(), Colour::rgb(195, 245, 71));
  EXPECT_EQ(about().Image2.picture(), form->icon());

  // Its timer ticks on and does nothing, and the menu command again only brings it up.
  h.clock.advance(5000);
  form->aboutme.trigger();
  EXPECT_TRUE(about().loaded());
  EXPECT_EQ(names(), kNames);
  EXPECT_TRUE(h.keyboard.focusedAtEachStroke().empty());

  // Closed, it leaves the card window as it was, the card file not loaded again.
  about().userClicked();
  EXPECT_FALSE(about().loaded());
  EXPECT_EQ(h.app.activeWindow(), form.get());
  EXPECT_EQ(h.keyboard.focusedAtEachStroke(), (std::vector<std::string>{"Text1", "Text2"}));
  EXPECT_TRUE(form->Text2.hasFocus());
  EXPECT_EQ(names(), kNames);
  EXPECT_FALSE(h.app.ended());

  // Minimising and restoring the card window later leave it closed; the menu opens it again.
  form->setState(WindowState::Minimised);
  form->setState(WindowState::Normal);
  EXPECT_FALSE(about().loaded());
  EXPECT_EQ(names(), kNames);
  form->aboutme.trigger();
  EXPECT_TRUE(about().loaded());
  EXPECT_TRUE(about().visible());
}

TEST_F(AboutWindowTest, OnlyTheBackgroundAndThePictureCloseIt) {
  const std::vector<std::pair<const char*, std::function<void(AboutWindow&)>>> staysOpen = {
      {"version", [](AboutWindow& w) { w.Label3.userClicked(); }},
      {"contact line", [](AboutWindow& w) { w.Label1.userClicked(); }},
      {"terms of use", [](AboutWindow& w) { w.Label2.userClicked(); }},
      {"icon", [](AboutWindow& w) { w.Image2.userClicked(); }},
  };
  for (const auto& [where, clickOn] : staysOpen) {
    clickOn(about());
    EXPECT_TRUE(about().loaded()) << where;
  }
  about().Image1.userClicked();
  EXPECT_FALSE(about().loaded());
  EXPECT_EQ(names(), kNames);
}

TEST(AboutWindowAndCardWindowState, MinimisingOrRestoringClosesIt) {
  for (WindowState state : {WindowState::Minimised, WindowState::Normal}) {
    Session s;
    s.startOn({card("bernard", "b¶¶¶¶¶¶¶¶¶")});
    if (state == WindowState::Normal) s.form->setState(WindowState::Minimised);
    s.form->aboutme.trigger();
    ASSERT_TRUE(s.about().loaded());
    s.form->setState(state);
    EXPECT_FALSE(s.about().loaded()) << static_cast<int>(state);
    EXPECT_EQ(s.names(), std::vector<std::string>{"bernard"});
    // The menu brings it up again, and the next change of state closes it again.
    s.form->aboutme.trigger();
    EXPECT_TRUE(s.about().visible());
    s.form->setState(state == WindowState::Normal ? WindowState::Minimised : WindowState::Normal);
    EXPECT_FALSE(s.about().loaded());
    EXPECT_EQ(s.names(), std::vector<std::string>{"bernard"});
  }
}

}  // namespace
}  // namespace vardelo::test
