#include <gmock/gmock.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Not;

class MenuTest : public QtBackendTest {
 protected:
  MenuTest() : bar(*top().findChild<QMenuBar*>()) {
    form.name.setText(ansi("kept"));
    backend.widget(form.name)->setFocus();
  }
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
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), QString::fromUtf8("حفظ"));
  EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_FALSE(items[2]->isEnabled());
  EXPECT_FALSE(items[3]->isVisible());
  EXPECT_EQ(items[3]->shortcut(), QKeySequence("Shift+F4"));
  EXPECT_EQ(bar.layoutDirection(), Qt::RightToLeft);
}

TEST_F(MenuTest, ShortcutRunsItsCommandOnceWhereverTheFocusIs) {
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(form.saves, 1);
  press(Qt::Key_F12);
  EXPECT_EQ(form.abouts, 1);
  EXPECT_EQ(form.name.text(), ansi("kept"));
  EXPECT_THAT(form.keysInName, Not(AnyOf(Contains('S'), Contains(123))));  // Ctrl alone is heard
}

TEST_F(MenuTest, ShortcutOfADisabledOrHiddenItemDoesNothing) {
  press(Qt::Key_U, Qt::ControlModifier);
  press(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(form.undos, 0);
  EXPECT_EQ(form.secrets, 0);
  EXPECT_EQ(form.name.text(), ansi("kept"));
  EXPECT_THAT(form.keysInName, Not(AnyOf(Contains('U'), Contains(115))));
}

TEST_F(MenuTest, ItemEnabledOrShownInCodeTakesItsShortcut) {
  form.undo.setEnabled(true);
  form.secret.setVisible(true);
  press(Qt::Key_U, Qt::ControlModifier);
  press(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(form.undos, 1);
  EXPECT_EQ(form.secrets, 1);
}

TEST_F(MenuTest, DisabledMenuStopsTheShortcutsOfItsItems) {
  form.fileMenu.setEnabled(false);
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(form.saves, 0);
}

TEST_F(MenuTest, ChoosingAnItemRunsItOnce) {
  QAction* save = bar.actions()[0]->menu()->actions()[0];
  save->trigger();
  bar.actions()[1]->trigger();
  EXPECT_EQ(form.saves, 1);
  EXPECT_EQ(form.abouts, 1);
}

TEST_F(MenuTest, ShortcutSetInCodeIsTheOneThatWorks) {
  form.save.setShortcut({'G', true, false});
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(form.saves, 0);
  press(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(form.saves, 1);
  EXPECT_EQ(bar.actions()[0]->menu()->actions()[0]->shortcut(), QKeySequence("Ctrl+G"));
}

TEST_F(MenuTest, SeparatorSetInCodeShowsAsALine) {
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
