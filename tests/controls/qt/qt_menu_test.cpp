/*
 * Checks that the menu items of the test form and the actions of Qt's menu bar agree, in both
 * directions. Changes made to the items in code are read back from the actions, while triggered
 * actions and keys pressed in the name box are judged by the form's counters. The shortcut cases
 * run one test body over a table, each on a form of its own.
 */
#include <gmock/gmock.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Not;

class MenuTest : public QtBackendTest {
 protected:
  // The window must already have its menu bar, as the pointer found is dereferenced at once. The
  // name box gets a known text and the focus, so a test can see whether a shortcut's keys changed
  // the text or reached the box.
  MenuTest() : bar(*top().findChild<QMenuBar*>()) {
    form.name.setText(ansi("kept"));
    backend.widget(form.name)->setFocus();
  }
  // Qt Test offers a key to the shortcuts before the widget gets it, so a key sent to the name box
  // can run a menu command instead.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(backend.widget(form.name), key, modifiers);
  }

  QMenuBar& bar;
};

TEST_F(MenuTest, BarShowsTheMenusAndTheCommandInOrder) {
  const QList<QAction*> entries = bar.actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), QString::fromUtf8("ملف"));
  ASSERT_NE(entries[0]->menu(), nullptr);
  EXPECT_EQ(entries[1]->text(), QString::fromUtf8("بخصوص"));
  EXPECT_EQ(entries[1]->menu(), nullptr);
  const QList<QAction*> items = entries[0]->menu()->actions();
  // Stops the test here if the size is wrong, since the lines below index up to 3. The hidden item
  // still counts: it keeps its place and its shortcut.
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), QString::fromUtf8("حفظ"));
  EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_FALSE(items[2]->isEnabled());
  EXPECT_FALSE(items[3]->isVisible());
  EXPECT_EQ(items[3]->shortcut(), QKeySequence("Shift+F4"));
  EXPECT_EQ(bar.layoutDirection(), Qt::RightToLeft);
}

TEST_F(MenuTest, ChoosingAnItemRunsItOnce) {
  QAction* save = bar.actions()[0]->menu()->actions()[0];
  // Triggering the action stands for choosing it, with no need to open the menu.
  save->trigger();
  bar.actions()[1]->trigger();
  EXPECT_EQ(form.saves, 1);
  EXPECT_EQ(form.abouts, 1);
}

// A shortcut as the items stand after a change made in code: the commands it runs, the keys
// the focused box never hears, and the save item's shortcut as the menu shows it.
struct ShortcutCase {
  const char* what;
  // Runs before the keys are pressed; left empty, the form stays as it was built.
  std::function<void(TestForm&)> change;
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> pressed;
  int saves, undos, secrets, abouts;
  // Codes as keysInName records them, not Qt's: in the cases below 123 goes with Qt::Key_F12 and
  // 115 with Qt::Key_F4. An empty list checks nothing about the keys.
  std::vector<int> unheard;  // keys that do not reach the name box
  const char* saveShortcut;
};

// GoogleTest finds this by the argument's type and prints the case's description instead of its
// raw bytes.
void PrintTo(const ShortcutCase& c, std::ostream* out) { *out << c.what; }

class Shortcut : public MenuTest, public testing::WithParamInterface<ShortcutCase> {};

TEST_P(Shortcut, RunsItsCommandOnlyWhenItsItemIsOpen) {
  const ShortcutCase& c = GetParam();
  SCOPED_TRACE(c.what);
  if (c.change) c.change(form);
  for (const auto& [key, modifiers] : c.pressed) press(key, modifiers);
  EXPECT_EQ(form.saves, c.saves);
  EXPECT_EQ(form.undos, c.undos);
  EXPECT_EQ(form.secrets, c.secrets);
  EXPECT_EQ(form.abouts, c.abouts);
  // Holds in each case, whether a shortcut took the keys or they went on to the box.
  EXPECT_EQ(form.name.text(), ansi("kept"));
  for (int key : c.unheard) EXPECT_THAT(form.keysInName, Not(Contains(key))) << key;
  EXPECT_EQ(bar.actions()[0]->menu()->actions()[0]->shortcut(), QKeySequence(c.saveShortcut));
}

// Ctrl alone reaches the box that has the focus; the keys of an open item's shortcut do not.
INSTANTIATE_TEST_SUITE_P(
    MenuTest, Shortcut,
    testing::Values(
        ShortcutCase{"runs its command once",
                     {},
                     {{Qt::Key_S, Qt::ControlModifier}, {Qt::Key_F12, {}}},
                     1,
                     0,
                     0,
                     1,
                     {'S', 123},
                     "Ctrl+S"},
        // Its keys are the box's: Shift+F4 may mean something there.
        ShortcutCase{"of a disabled or hidden item runs nothing",
                     {},
                     {{Qt::Key_U, Qt::ControlModifier}, {Qt::Key_F4, Qt::ShiftModifier}},
                     0,
                     0,
                     0,
                     0,
                     {},
                     "Ctrl+S"},
        ShortcutCase{"of an item enabled or shown in code works",
                     [](TestForm& f) {
                       // Both items start closed, one disabled and one hidden, and the case before
                       // this one presses the same keys to no effect. Here the change alone
                       // accounts for one undo and one secret.
                       f.undo.setEnabled(true);
                       f.secret.setVisible(true);
                     },
                     {{Qt::Key_U, Qt::ControlModifier}, {Qt::Key_F4, Qt::ShiftModifier}},
                     0,
                     1,
                     1,
                     0,
                     {'U', 115},
                     "Ctrl+S"},
        ShortcutCase{"of an item of a disabled menu does nothing",
                     [](TestForm& f) { f.fileMenu.setEnabled(false); },
                     {{Qt::Key_S, Qt::ControlModifier}},
                     0,
                     0,
                     0,
                     0,
                     {},
                     "Ctrl+S"},
        ShortcutCase{"set in code is the one that works",
                     [](TestForm& f) {
                       // Gives Ctrl+G. The old Ctrl+S is pressed first and must do nothing: the
                       // single save expected comes from Ctrl+G, and a second would mean that the
                       // old keys still work.
                       f.save.setShortcut({'G', true, false});
                     },
                     {{Qt::Key_S, Qt::ControlModifier}, {Qt::Key_G, Qt::ControlModifier}},
                     1,
                     0,
                     0,
                     0,
                     {'G'},
                     "Ctrl+G"}),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return std::to_string(info.index); });

TEST_F(MenuTest, SeparatorSetInCodeShowsAsALine) {
  // The pointer is kept across the changes, so the backend has to update this action in place
  // rather than put a new one in the menu.
  QAction* line = bar.actions()[0]->menu()->actions()[1];
  form.line.setSeparator(false);
  form.line.setCaption(ansi("سطر"));
  EXPECT_FALSE(line->isSeparator());
  EXPECT_EQ(line->text(), QString::fromUtf8("سطر"));
  form.line.setSeparator(true);
  EXPECT_TRUE(line->isSeparator());
}

TEST_F(MenuTest, CaptionSetInCodeShows) {
  form.save.setCaption(ansi("حفظ البطاقة"));
  EXPECT_EQ(bar.actions()[0]->menu()->actions()[0]->text(), QString::fromUtf8("حفظ البطاقة"));
}

}  // namespace
}  // namespace vardelo
