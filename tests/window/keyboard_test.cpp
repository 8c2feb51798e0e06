// The keyboard in the card window: where the focus goes after each command, where Tab
// takes it, and what Escape puts away.
#include <gtest/gtest.h>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

std::string focused(const Session& s) {
  const Control* control = s.form->focusedControl();
  return control ? control->name() : std::string();
}

// Tab or Shift+Tab, as the backend passes it to the window.
void tab(Session& s, bool forward = true) {
  if (Control* next = s.form->nextInTabOrder(s.form->focusedControl(), forward)) next->setFocus();
}

// The controls Tab goes through from the password box until it comes back there.
std::vector<std::string> tabRound(Session& s, bool forward) {
  s.form->pass.setFocus();
  std::vector<std::string> round;
  for (int i = 0; i < 30 && (round.empty() || focused(s) != "pass"); ++i) {
    tab(s, forward);
    round.push_back(focused(s));
  }
  return round;
}

class Keyboard : public CardWindowTest {
 protected:
  void SetUp() override { startOn({card("أحمد", "a¶0550¶¶¶¶¶¶¶¶"), card("Zoé", "z¶¶¶¶¶¶¶¶¶")}); }
  std::string focused() const { return test::focused(*this); }
};

TEST_F(Keyboard, EachEditBeginsAtTheName) {
  const std::vector<std::pair<const char*, MenuItem CardWindow::*>> commands = {
      {"new card", &CardWindow::newfiche}, {"modify", &CardWindow::modify}};
  for (const auto& [what, command] : commands) {
    SCOPED_TRACE(what);
    form->pass.setFocus();  // where the password was typed
    enterPassword();
    (form.get()->*command).trigger();
    EXPECT_EQ(focused(), "Text1");
    h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
    form->undo.trigger();
  }
}

// Right to left, down the column of the password, the search and the names, then down the
// card; what is out of view or lies under the special characters, the enlarged general
// information or the file panel is passed over.
TEST_F(Keyboard, TabGoesThroughWhatAPersonSeesInReadingOrder) {
  const std::vector<std::string> fields = {"Text1", "Text2", "Text3", "Text4", "Text5",
                                           "Text6", "Text7", "Text8", "Text9", "Text10"};
  const auto then = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    head.push_back("pass");
    return head;
  };
  const std::vector<std::string> column = {"finder", "List2"};
  struct Row {
    const char* what;
    std::function<void(CardWindow&)> open;
    std::vector<std::string> round;
  };
  const Row rows[] = {
      {"at rest", [](CardWindow&) {}, then(column, fields)},
      {"general information enlarged", [](CardWindow& f) { f.Text2.userKeyDown(key::F4); },
       then(column, {"Text1", "Text2"})},
      {"special characters", [](CardWindow& f) { f.caracts.trigger(); },
       then(column, {"List1", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10"})},
      {"file panel", [](CardWindow& f) { f.openfile.trigger(); },
       then(column, {"Drive1", "Dir1", "File1", "Annuler"})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn({card("أحمد", "a¶¶¶¶¶¶¶¶¶")});
    row.open(*s.form);
    EXPECT_EQ(tabRound(s, true), row.round);
    std::vector<std::string> back(row.round.rbegin() + 1, row.round.rend());
    back.push_back("pass");
    EXPECT_EQ(tabRound(s, false), back);
  }
}

// The special characters and the file panel take the focus as they come into view, and give
// it back to the field it came from as they go.
TEST_F(Keyboard, FocusGoesBackWhereItWasWhenWhatTookItIsPutAway) {
  form->Text2.setFocus();
  form->Text2.userKeyDown(key::F4);  // over the fields below it, and still the one typed in
  EXPECT_EQ(focused(), "Text2");
  form->Text2.userKeyDown(key::F4);
  form->Text3.setFocus();
  form->caracts.trigger();
  EXPECT_EQ(focused(), "List1");
  form->userPressedEscape();
  EXPECT_FALSE(form->List1.inView());
  EXPECT_EQ(focused(), "Text3");
  EXPECT_EQ(h.clipboard.text(), AnsiText());  // Escape copies nothing

  form->openfile.trigger();
  EXPECT_EQ(focused(), "File1");
  tab(*this);
  EXPECT_EQ(focused(), "Annuler");
  form->Annuler.userClicked();
  EXPECT_EQ(focused(), "Text3");
}

TEST_F(Keyboard, EscapeClosesTheAboutWindowFromEitherWindow) {
  for (Window* pressedIn : {static_cast<Window*>(form.get()), static_cast<Window*>(&about())}) {
    SCOPED_TRACE(pressedIn->name());
    form->aboutme.trigger();
    ASSERT_TRUE(about().visible());
    pressedIn->userPressedEscape();
    EXPECT_FALSE(about().visible());
    EXPECT_EQ(h.app.activeWindow(), form.get());
  }
  form->userPressedEscape();  // nothing open: nothing happens
  EXPECT_TRUE(form->visible());
  EXPECT_TRUE(h.messages.shown().empty());
}

}  // namespace
}  // namespace vardelo::test
