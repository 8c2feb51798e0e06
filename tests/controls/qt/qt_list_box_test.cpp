#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

class ListBoxTest : public QtBackendTest {
 protected:
  ListBoxTest() : view(widgetOf<QListView>(form.names)) {}

  std::vector<AnsiText> someNames(int n) {
    std::vector<AnsiText> texts;
    for (int i = n; i > 0; --i) texts.push_back(ansi("اسم " + std::to_string(i)));
    return texts;
  }
  QString rowText(int row) { return view.model()->index(row, 0).data().toString(); }
  int rowShownSelected() {
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
  }
  void clickRow(int row) { clickEntry(view, view.model()->index(row, 0)); }

  QListView& view;  // the names, as the desktop sees them
};

TEST_F(ListBoxTest, ThousandNamesSetInOneCallShowAtOnceInOrder) {
  QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserts(view.model(), &QAbstractItemModel::rowsInserted);
  form.names.setItems(someNames(1000));
  EXPECT_EQ(view.model()->rowCount(), 1000);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  // In the case-insensitive order, digit by digit.
  EXPECT_EQ(rowText(0), QString::fromUtf8("اسم 1"));
  EXPECT_EQ(rowText(1), QString::fromUtf8("اسم 10"));
  EXPECT_EQ(rowText(999), QString::fromUtf8("اسم 999"));
  EXPECT_EQ(view.indexAt(QPoint(5, 5)).row(), 0);
  EXPECT_EQ(form.listClicks, 0);
}

// A list that shows 50 characters of an entry shows the beginning of a longer text, and
// keeps the whole text as its entry.
TEST_F(ListBoxTest, LongEntryShowsItsBeginning) {
  const std::string start = std::string(45, 'a') + "بـبـب";
  form.names.setShownLength(50);
  form.names.setItems({ansi(start + "0123456789"), ansi("short")});
  EXPECT_EQ(rowText(0), QString::fromUtf8(start));
  EXPECT_EQ(rowText(1), QStringLiteral("short"));
  EXPECT_EQ(toUtf8(form.names.item(0)), start + "0123456789");
}

// A list reads right to left: a number given as a name keeps the order of its groups there,
// between marks that are not part of the entry.
TEST_F(ListBoxTest, NumberAsANameKeepsTheOrderOfItsGroups) {
  form.names.setItems({ansi("0550 12 34 56"), ansi("Bob 12 34")});
  EXPECT_EQ(rowText(0), QString::fromUtf8("\u2066"
                                          "0550 12 34 56"
                                          "\u2069"));
  EXPECT_EQ(rowText(1), QStringLiteral("Bob 12 34"));
  EXPECT_EQ(toUtf8(form.names.item(0)), "0550 12 34 56");
}

TEST_F(ListBoxTest, UserPickRaisesOneClick) {
  form.names.setItems(someNames(1000));
  clickRow(3);
  EXPECT_EQ(form.names.selectedIndex(), 3);
  EXPECT_EQ(form.listClicks, 1);
  clickRow(3);  // the entry already picked
  EXPECT_EQ(form.listClicks, 1);
}

TEST_F(ListBoxTest, SelectionSetInCodeShowsWithOneClick) {
  form.names.setItems(someNames(1000));
  form.names.setSelectedIndex(700);
  EXPECT_EQ(form.listClicks, 1);
  EXPECT_EQ(rowShownSelected(), 700);
  EXPECT_TRUE(view.viewport()->rect().intersects(view.visualRect(view.model()->index(700, 0))));
  form.names.setSelectedIndex(700);  // the same again: the handler runs again, once
  EXPECT_EQ(form.listClicks, 2);
  form.names.setSelectedIndex(-1);
  EXPECT_EQ(rowShownSelected(), -1);
}

TEST_F(ListBoxTest, HandlerThatPutsTheSelectionBackIsShown) {
  form.names.setItems(someNames(20));
  form.names.setSelectedIndex(2);
  form.names.onClick = [this] {
    ++form.listClicks;
    if (form.names.selectedIndex() != 2) form.names.setSelectedIndex(2);
  };
  clickRow(5);
  EXPECT_EQ(rowShownSelected(), 2);
  EXPECT_EQ(view.currentIndex().row(), 2);
}

// The keys move the pick as in any list, and what they pick is in sight, each pick raising
// one click; the wheel scrolls without picking.
TEST_F(ListBoxTest, KeysMoveThePickAndKeepItInSight) {
  form.names.setItems(someNames(1000));
  clickRow(0);
  const int page = view.viewport()->height() / view.visualRect(view.model()->index(0, 0)).height();
  ASSERT_GT(page, 1);
  const std::vector<std::pair<Qt::Key, int>> keys = {
      {Qt::Key_Down, 1},   {Qt::Key_Down, 2}, {Qt::Key_PageDown, 2 + page}, {Qt::Key_End, 999},
      {Qt::Key_Down, 999}, {Qt::Key_Up, 998}, {Qt::Key_PageUp, 998 - page}, {Qt::Key_Home, 0},
      {Qt::Key_Up, 0},
  };
  int clicks = form.listClicks, before = 0;
  for (const auto& [key, picked] : keys) {
    SCOPED_TRACE(QTest::toString(key));
    QTest::keyClick(&view, key);
    EXPECT_EQ(form.names.selectedIndex(), picked);
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.model()->index(picked, 0))));
    if (picked != before) ++clicks;
    EXPECT_EQ(form.listClicks, clicks);
    before = picked;
  }
  EXPECT_EQ(view.indexAt(view.visualRect(view.model()->index(0, 0)).center()).row(), 0);
  QWheelEvent wheel(QPointF(5, 5), view.viewport()->mapToGlobal(QPointF(5, 5)), {}, {0, -120},
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_GT(view.indexAt(QPoint(5, 5)).row(), 0);
  EXPECT_EQ(form.names.selectedIndex(), 0);
}

TEST_F(ListBoxTest, EntriesAddedAndRemovedOneByOneShow) {
  form.names.setItems({ansi("بدر"), ansi("سعيد")});
  form.names.setSelectedIndex(1);
  form.names.addItem(ansi("أحمد"));  // sorts first
  EXPECT_EQ(view.model()->rowCount(), 3);
  EXPECT_EQ(rowText(0), QString::fromUtf8("أحمد"));
  // The selected entry stays shown selected where it moved to.
  EXPECT_EQ(rowText(rowShownSelected()), QString::fromUtf8("سعيد"));
  form.names.removeItem(0);
  EXPECT_EQ(view.model()->rowCount(), 2);
  EXPECT_EQ(rowText(rowShownSelected()), QString::fromUtf8("سعيد"));
  form.names.clear();
  EXPECT_EQ(view.model()->rowCount(), 0);
}

TEST_F(ListBoxTest, ReadsRightToLeft) { EXPECT_EQ(view.layoutDirection(), Qt::RightToLeft); }

}  // namespace
}  // namespace vardelo
