/*
 * Drives the drive, folder and file lists and a button through the Qt widgets that stand for them.
 * The fixture fills a temporary folder, sets up the controls with handlers that only count, then
 * attaches and shows their window. Each test acts on one side, the control or its widget, and
 * checks the other side or the counters.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "controls/file_lists.h"
#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

// The file panel's controls in a window of their own, over a folder of card files.
class FileListsTest : public QtBackendTest {
 protected:
  FileListsTest() {
    QDir root(folder.path());
    root.mkdir(QString::fromUtf8("بطاقات"));
    root.mkdir("docs");
    // Created out of order, so that a.hat in row 0 proves sorting; notes.txt is there for the
    // *.hat pattern to leave out.
    for (const char* name : {"b.hat", "a.hat", "notes.txt"}) {
      QFile file(root.filePath(name));
      file.open(QIODevice::WriteOnly);
    }
    panel.setBounds({0, 0, 5190, 5475});
    drives.setBounds({735, 120, 3600, 315});
    dirs.setBounds({735, 450, 3600, 1890});
    files.setBounds({720, 2385, 3630, 2040});
    files.setPattern("*.hat");
    cancel.setBounds({2655, 4815, 1800, 300});
    cancel.setCaption(ansi("إلغاء عملية الفتح"));
    dirs.onChange = [this] { ++folderChanges; };
    files.onClick = [this] { ++fileClicks; };
    cancel.onClick = [this] { ++cancels; };
    backend.attach(panel);
    panel.show();
  }
  // The path must convert to AnsiText, since the result is dereferenced unchecked.
  AnsiText root() const { return *fromUtf8(folder.path().toStdString()); }

  // Declared first and so destroyed last: the directory is removed only after the controls that
  // list it are gone.
  QTemporaryDir folder;
  Window panel{app, "panel"};
  DriveList drives{&panel, "drives"};
  DirList dirs{&panel, "dirs"};
  FileList files{&panel, "files"};
  Button cancel{&panel, "cancel"};
  int folderChanges = 0;
  int fileClicks = 0;
  int cancels = 0;
};

TEST_F(FileListsTest, FolderListShowsThePathDownFromTheRootThenTheFoldersInIt) {
  ASSERT_TRUE(dirs.setPath(root()));
  auto& list = widgetOf<QListWidget>(dirs);
  // One slash per level makes this the folder's own row: /tmp/x has two, for rows "/", "tmp" and
  // "x", so x is row 2. Its two subfolders follow, giving depth + 1 + 2 rows.
  const int depth = static_cast<int>(QDir(folder.path()).absolutePath().count('/'));
  ASSERT_EQ(list.count(), depth + 1 + 2);
  EXPECT_EQ(list.item(0)->text(), "/");
  EXPECT_EQ(list.currentRow(), depth);
  EXPECT_EQ(list.item(depth + 1)->text().trimmed(), "docs");
  EXPECT_EQ(list.item(depth + 2)->text().trimmed(), QString::fromUtf8("بطاقات"));
}

TEST_F(FileListsTest, OpeningAFolderSetsThePathOnce) {
  ASSERT_TRUE(dirs.setPath(root()));
  // Setting the path may itself have counted a change, so only the difference made by the double
  // click is checked.
  const int changesBefore = folderChanges;
  auto& list = widgetOf<QListWidget>(dirs);
  doubleClickEntry(list, list.indexFromItem(list.item(list.count() - 1)));
  EXPECT_EQ(dirs.path(), root() + ansi("/بطاقات"));
  EXPECT_EQ(folderChanges, changesBefore + 1);
}

TEST_F(FileListsTest, FileListShowsTheMatchingFilesAndTheUsersPickClicksOnce) {
  files.setPath(root());
  auto& list = widgetOf<QListWidget>(files);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0)->text(), "a.hat");
  // A row set on the widget stands for the user's pick; setSelectedIndex below goes the other way,
  // from code to widget, and raises a click too.
  list.setCurrentRow(1);
  EXPECT_EQ(files.selectedFile(), ansi("b.hat"));
  EXPECT_EQ(fileClicks, 1);
  files.setSelectedIndex(0);
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_EQ(fileClicks, 2);
}

// The focus alone picks nothing; Enter then opens the file the list shows as current.
TEST_F(FileListsTest, FileListTakingTheFocusPicksNoFileUntilEnter) {
  int opened = 0;
  files.onDblClick = [&] { ++opened; };
  files.setPath(root());
  auto& list = widgetOf<QListWidget>(files);
  list.setFocus(Qt::TabFocusReason);
  // Sent by hand as well, because setFocus alone delivers no focus event while the window is
  // inactive.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&list, &focusIn);
  EXPECT_EQ(fileClicks, 0);
  EXPECT_EQ(files.selectedFile(), AnsiText());
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(files.selectedFile(), ansi("a.hat"));
  EXPECT_EQ(fileClicks, 1);
  EXPECT_EQ(opened, 1);
}

TEST_F(FileListsTest, DriveListOffersTheRootAndShowsTheDrive) {
  auto& combo = widgetOf<QComboBox>(drives);
  EXPECT_EQ(combo.itemText(0), "/");
  EXPECT_EQ(combo.currentText(), "/");
}

// Paths read left to right in the drop-down list too, in a program that reads right to left.
TEST_F(FileListsTest, DriveListDropsDownItsPathsLeftToRight) {
  // The direction belongs to the whole application, which the tests share, so it is put back
  // before the results are checked.
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  auto& combo = widgetOf<QComboBox>(drives);
  combo.showPopup();
  QAbstractItemView& view = *combo.view();
  // The last entry, not the one highlighted as the drive shown.
  const QRect entry = view.visualRect(view.model()->index(combo.count() - 1, 0));
  const QImage seen = view.viewport()->grab(entry).toImage();
  // The right edge gives the background colour, as a path laid out from the left leaves it empty.
  const QColor back = seen.pixelColor(seen.width() - 1, seen.height() / 2);
  // Pixels that differ from the background are counted by half: in a row 200 wide, x = 99 is left
  // and x = 100 is right. The path must fit in the left half for the right count to stay zero.
  int inkLeft = 0, inkRight = 0;
  for (int y = 0; y < seen.height(); ++y)
    for (int x = 0; x < seen.width(); ++x)
      if (seen.pixelColor(x, y) != back) ++(x < seen.width() / 2 ? inkLeft : inkRight);
  combo.hidePopup();
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  EXPECT_GT(inkLeft, 0);
  EXPECT_EQ(inkRight, 0);
}

TEST_F(FileListsTest, ButtonClickRunsItsHandlerOnce) {
  auto& button = widgetOf<QPushButton>(cancel);
  EXPECT_EQ(button.text(), QString::fromUtf8("إلغاء عملية الفتح"));
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace vardelo
