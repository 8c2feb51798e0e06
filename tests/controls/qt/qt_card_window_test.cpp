// The card window on real widgets: the program as a person starts, browses and closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"
#include "controls/qt/conversions.h"
#include "controls/qt/qt_backend.h"
#include "tests/controls/qt/test_form.h"
#include "tests/support/headless.h"
#include "tests/support/status.h"
#include "tests/support/window_settings.h"
#include "window/card_window.h"
#include "window/typing_refusals.h"

namespace vardelo {
namespace {

const AnsiText kKey = ansi("§5");

class QtCardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = home.programFolder() + "/";
    const std::vector<AnsiText> titles = {codeur(kKey, ansi("يوسف")), codeur(kKey, ansi("Hélène"))};
    AnsiText fields[kBodyFieldCount] = {ansi("صديق"), ansi("0550"), AnsiText(),
                                        AnsiText(),   AnsiText(),   ansi("h@example.org"),
                                        AnsiText(),   AnsiText(),   ansi("وهران")};
    const std::vector<AnsiText> bodies = {codeur(kKey, joinBody(fields)),
                                          codeur(kKey, joinBody(fields))};
    ASSERT_TRUE(test::succeeded(writeCardFile(ansi(folder + "amis.hat"), titles, bodies)));
    test::writeBytes(home.settingsFolder() + "/doroviri.ini", folder + "\r\namis.hat\r\n");
    backend.setTypingRefusals(typingRefusals());
    backend.attach(form);
    backend.attach(form.aboutWindow());
  }

  QString shown(const Control& c) {
    auto* box = qobject_cast<QLineEdit*>(backend.widget(c));
    return box ? box->text() : QString();
  }

  // The card window on screen, its first card shown.
  void startAndWait() {
    form.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.widget(form)->isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(backend.widget(form)));
  }
  // Whether a card is being edited, as the screen shows it: the name field takes typing.
  bool editing() {
    auto* name = qobject_cast<QLineEdit*>(backend.widget(form.Text1));
    return name && !name->isReadOnly();
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(backend.widget(form.Text3), key, modifiers);
  }
  // Replaces the text of a one-line box as a person does: selects it all and types.
  void typeOver(const Control& box, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(backend.widget(box));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    typeText(*edit, text);
  }
  // A key pressed where the focus is, as a person presses it.
  void pressHere(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
  }
  // The control whose widget has the focus, by its name.
  std::string focused() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string();
  }
  bool inSight(const Control& c) {
    return backend.widget(c)->geometry().intersects(backend.widget(form)->rect());
  }
  std::vector<AnsiText> storedTitles() const {
    const CardFileContent content = readCardFile(ansi(home.programFolder() + "/amis.hat"));
    return std::vector<AnsiText>(content.titles.begin(), content.titles.end());
  }

  test::TemporaryHome home;
  Application app;
  QtBackend backend{app};
  // Message boxes are scripted: any other box fails the test.
  test::ScriptedMessages messages;
  test::RecordingDesktop desktop;  // nothing of the tests' is handed to the real desktop
  Services services{messages,
                    backend.services().input,
                    backend.services().files,
                    backend.services().progress,
                    backend.services().clipboard,
                    backend.services().keyboard,
                    backend.services().screen,
                    desktop};
  CardWindow form{app, services, test::windowSettings()};
};

TEST_F(QtCardWindow, SplashEndsOnItsTimerAndTheFirstCardIsShown) {
  form.start();
  QWidget* splash = backend.widget(form.aboutWindow());
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(backend.widget(form)->isVisible());

  ASSERT_TRUE(QTest::qWaitFor([&] { return backend.widget(form)->isVisible(); }, 3000));
  EXPECT_FALSE(splash->isVisible());
  EXPECT_EQ(shown(form.Text1), QString::fromUtf8("يوسف"));
  EXPECT_EQ(shown(form.Text3), QStringLiteral("0550"));
  EXPECT_EQ(backend.widget(form.Text1)->layoutDirection(), Qt::RightToLeft);
  auto* names = qobject_cast<QListView*>(backend.widget(form.List2));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->model()->rowCount(), 2);
  EXPECT_EQ(names->currentIndex().row(), 0);
}

TEST_F(QtCardWindow, ClosingWhileBrowsingWritesTheSettingsFileAndEnds) {
  form.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return backend.widget(form)->isVisible(); }, 3000));
  std::filesystem::remove(home.settingsFolder() + "/doroviri.ini");
  backend.widget(form)->close();  // the close box
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(test::readBytes(home.settingsFolder() + "/doroviri.ini"),
            home.programFolder() + "/\r\namis.hat\r\n");
}

// The password box shows a mask character for each one typed, never the text.
TEST_F(QtCardWindow, PasswordBoxShowsOnlyMaskCharacters) {
  startAndWait();
  typeOver(form.pass, QStringLiteral("kestrin"));
  EXPECT_EQ(form.pass.text(), ansi("kestrin"));
  auto* edit = qobject_cast<QLineEdit*>(backend.widget(form.pass));
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->displayText().size(), 7);
  EXPECT_FALSE(edit->displayText().contains(QLatin1Char('k')));
}

// Each command's key works while its item is enabled, and does nothing while it is not.
TEST_F(QtCardWindow, EditingShortcutsRunTheirCommandsOnlyWhenEnabled) {
  startAndWait();
  typeOver(form.pass, QStringLiteral("kestrin"));
  const std::vector<AnsiText> before = storedTitles();

  press(Qt::Key_S, Qt::ControlModifier);  // saving, savemod and undo are disabled
  press(Qt::Key_F4, Qt::ShiftModifier);
  press(Qt::Key_U, Qt::ControlModifier);
  EXPECT_FALSE(editing());
  EXPECT_EQ(storedTitles(), before);

  press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(editing());
  typeOver(form.Text1, QStringLiteral("Nadia"));
  press(Qt::Key_N, Qt::ControlModifier);  // disabled while editing: the card typed stays
  press(Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(shown(form.Text1), QStringLiteral("Nadia"));
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(editing());
  EXPECT_EQ(storedTitles().size(), 3u);

  press(Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(editing());
  typeOver(form.Text3, QStringLiteral("0661"));
  press(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_FALSE(editing());

  press(Qt::Key_M, Qt::ControlModifier);
  messages.expectAny(MessageIcon::Question, MessageButtons::YesNoDefaultNo, form.caption(),
                     MessageAnswer::Yes);
  press(Qt::Key_U, Qt::ControlModifier);
  EXPECT_FALSE(editing());

  messages.expectAny(MessageIcon::Question, MessageButtons::YesNoDefaultNo, form.caption(),
                     MessageAnswer::Yes);
  press(Qt::Key_F12, Qt::ControlModifier);
  EXPECT_EQ(storedTitles().size(), 2u);
  EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(QtCardWindow, TypingInTheSearchBoxSelectsTheName) {
  startAndWait();
  typeOver(form.finder, QString::fromUtf8("hé"));
  auto* names = qobject_cast<QListView*>(backend.widget(form.List2));
  EXPECT_EQ(names->currentIndex().row(), 1);
  EXPECT_EQ(shown(form.Text1), QString::fromUtf8("Hélène"));
  typeOver(form.finder, QString::fromUtf8("ي"));
  EXPECT_EQ(names->currentIndex().row(), 0);
  EXPECT_EQ(shown(form.Text1), QString::fromUtf8("يوسف"));
}

TEST_F(QtCardWindow, SearchBoxClickedIntoIsTypedOver) {
  startAndWait();
  auto* finder = qobject_cast<QLineEdit*>(backend.widget(form.finder));
  ASSERT_NE(finder, nullptr);
  ASSERT_FALSE(finder->hasFocus());
  QTest::mouseClick(finder, Qt::LeftButton, {}, finder->rect().center());
  EXPECT_EQ(finder->selectedText(), QString::fromUtf8("؟"));
  typeText(*finder, QString::fromUtf8("hé"));
  EXPECT_EQ(finder->text(), QString::fromUtf8("hé"));
  EXPECT_EQ(shown(form.Text1), QString::fromUtf8("Hélène"));
}

// The panel shows the real folders and card files; a double-click on one opens it.
TEST_F(QtCardWindow, FilePanelBrowsesFoldersAndOpensACardFile) {
  const std::string others = home.root() + "/autres";
  std::filesystem::create_directories(others);
  const AnsiText fields[kBodyFieldCount] = {ansi("b")};
  ASSERT_TRUE(test::succeeded(
      writeCardFile(ansi(others + "/b.hat"), std::vector<AnsiText>{codeur(kKey, ansi("Bernard"))},
                    std::vector<AnsiText>{codeur(kKey, joinBody(fields))})));
  startAndWait();
  press(Qt::Key_F5, Qt::ControlModifier);
  QWidget* panel = backend.widget(form.Picture1);
  EXPECT_TRUE(panel->geometry().intersects(backend.widget(form)->rect()));

  auto* folders = qobject_cast<QListWidget*>(backend.widget(form.Dir1));
  auto* cardFiles = qobject_cast<QListWidget*>(backend.widget(form.File1));
  ASSERT_TRUE(folders && cardFiles);
  ASSERT_EQ(cardFiles->count(), 1);
  EXPECT_EQ(cardFiles->item(0)->text(), QStringLiteral("amis.hat"));
  // Up to the home, then into the folder beside the data folder.
  const auto open = [&](const QString& name) {
    const QList<QListWidgetItem*> found = folders->findItems(name, Qt::MatchEndsWith);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    doubleClickEntry(*folders, folders->indexFromItem(found.last()));
  };
  open(QString::fromStdString(std::filesystem::path(home.root()).filename().string()));
  open(QStringLiteral("autres"));
  EXPECT_EQ(toUtf8(form.Dir1.path()), others);
  ASSERT_EQ(cardFiles->count(), 1);
  doubleClickEntry(*cardFiles, cardFiles->indexFromItem(cardFiles->item(0)));
  EXPECT_EQ(toUtf8(form.road.caption()), others + "/");
  EXPECT_EQ(toUtf8(form.filename.caption()), "b.hat");
  EXPECT_EQ(shown(form.Text1), QStringLiteral("Bernard"));
  EXPECT_FALSE(panel->geometry().intersects(backend.widget(form)->rect()));
}

// The aids by their keys, in the real widgets.
TEST_F(QtCardWindow, FieldAidsWorkByTheirKeys) {
  startAndWait();
  QWidget* info = backend.widget(form.Text2);
  info->setFocus();
  QTest::keyClick(info, Qt::Key_F4);  // also while the box is read-only for browsing
  EXPECT_EQ(info->size(), QSize(5025 / 15, 4635 / 15));

  press(Qt::Key_F8, Qt::NoModifier);
  auto* characters = qobject_cast<QListView*>(backend.widget(form.List1));
  ASSERT_NE(characters, nullptr);
  EXPECT_TRUE(characters->geometry().intersects(backend.widget(form)->rect()));
  doubleClickEntry(*characters, characters->model()->index(11, 0));  // the question mark
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("0191\t؟"));
  EXPECT_FALSE(characters->geometry().intersects(backend.widget(form)->rect()));

  QTest::keyClick(backend.widget(form.Text7), Qt::Key_F9);
  QTest::keyClick(backend.widget(form.Text9), Qt::Key_F9);
  EXPECT_EQ(desktop.opened, (std::vector<std::string>{"mailto:h@example.org"}));
}

// Each command leaves the focus where the person goes on: the name after Ctrl+N and Ctrl+M,
// the file list after Ctrl+F5, the special characters after F8; Escape puts these away
// without copying and the focus goes back.
TEST_F(QtCardWindow, FocusIsWhereEachCommandLeadsAndComesBack) {
  startAndWait();
  typeOver(form.pass, QStringLiteral("kestrin"));
  pressHere(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(focused(), "Text1");
  typeText(*QApplication::focusWidget(), QStringLiteral("Nadia"));
  EXPECT_EQ(form.Text1.text(), ansi("Nadia"));
  EXPECT_EQ(form.pass.text(), ansi("kestrin"));
  messages.expectAny(MessageIcon::Question, MessageButtons::YesNoDefaultNo, form.caption(),
                     MessageAnswer::Yes);
  pressHere(Qt::Key_U, Qt::ControlModifier);
  backend.widget(form.pass)->setFocus();
  pressHere(Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(focused(), "Text1");
  messages.expectAny(MessageIcon::Question, MessageButtons::YesNoDefaultNo, form.caption(),
                     MessageAnswer::Yes);
  pressHere(Qt::Key_U, Qt::ControlModifier);

  backend.widget(form.Text3)->setFocus();
  pressHere(Qt::Key_F5, Qt::ControlModifier);
  EXPECT_EQ(focused(), "File1");
  // Taking the focus picks no file: no size shows until the user picks one.
  EXPECT_EQ(form.filesize.caption(), AnsiText());
  QTest::mouseClick(backend.widget(form.Annuler), Qt::LeftButton);
  EXPECT_FALSE(inSight(form.Picture1));
  EXPECT_EQ(focused(), "Text3");

  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  pressHere(Qt::Key_F8);
  EXPECT_EQ(focused(), "List1");
  pressHere(Qt::Key_Down);
  pressHere(Qt::Key_Escape);
  EXPECT_FALSE(inSight(form.List1));
  EXPECT_EQ(focused(), "Text3");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Tab goes right to left down the column of the password, the search and the names, then
// down the card; the multi-line boxes pass it on rather than take it, and nothing out of view
// takes the focus. Shift+Tab goes back.
TEST_F(QtCardWindow, TabWalksTheControlsInSightAndLeavesTheMultiLineBoxes) {
  startAndWait();
  typeOver(form.pass, QStringLiteral("kestrin"));
  pressHere(Qt::Key_N, Qt::ControlModifier);  // the general information takes typing
  backend.widget(form.pass)->setFocus();
  std::vector<std::string> round;
  for (int i = 0; i < 13; ++i) {
    pressHere(Qt::Key_Tab);
    round.push_back(focused());
  }
  EXPECT_EQ(round, (std::vector<std::string>{"finder", "List2", "Text1", "Text2", "Text3", "Text4",
                                             "Text5", "Text6", "Text7", "Text8", "Text9", "Text10",
                                             "pass"}));
  EXPECT_EQ(form.Text2.text(), AnsiText());
  EXPECT_EQ(form.Text10.text(), AnsiText());
  pressHere(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), "Text10");
  pressHere(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), "Text9");
}

// Escape closes the About window, whichever of the two windows has the keyboard.
TEST_F(QtCardWindow, EscapeClosesTheAboutWindow) {
  startAndWait();
  QWidget* about = backend.widget(form.aboutWindow());
  for (QWidget* pressedIn : {backend.widget(form.Text1), about}) {
    SCOPED_TRACE(pressedIn->objectName().toStdString());
    pressHere(Qt::Key_F12);
    ASSERT_TRUE(about->isVisible());
    QTest::keyClick(pressedIn, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
  }
}

// F10 opens the first menu; Alt pressed and let go alone opens the menu bar to the keyboard.
TEST_F(QtCardWindow, MenusOpenFromTheKeyboard) {
  startAndWait();
  auto* bar = backend.widget(form)->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  pressHere(Qt::Key_F10);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->objectName(), QStringLiteral("file"));
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), bar->activeAction()->menu());
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QTest::keyClick(bar, Qt::Key_Escape);
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(bar->activeAction(), nullptr);

  backend.widget(form.Text3)->setFocus();
  const QRect first = bar->actionGeometry(bar->actions().first());
  const QImage unchosen = bar->grab(first).toImage();
  QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->objectName(), QStringLiteral("file"));
  EXPECT_TRUE(bar->hasFocus());
  EXPECT_NE(bar->grab(first).toImage(), unchosen);  // shown chosen
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// F4 with any modifier sizes the general information, unless a menu command open to that
// key takes it first: Shift+F4 while the changes of a card can be saved saves them.
TEST_F(QtCardWindow, ShiftF4SizesTheGeneralInformationUnlessItSavesChanges) {
  startAndWait();
  QWidget* info = backend.widget(form.Text2);
  info->setFocus();
  pressHere(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(info->size(), QSize(5025 / 15, 4635 / 15));
  pressHere(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(info->size(), QSize(4250 / 15, 980 / 15));

  typeOver(form.pass, QStringLiteral("kestrin"));
  pressHere(Qt::Key_M, Qt::ControlModifier);
  ASSERT_TRUE(editing());
  info->setFocus();
  pressHere(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_FALSE(editing());
  EXPECT_EQ(info->size(), QSize(4250 / 15, 980 / 15));
}

// The file menu's import and export, through Qt's file dialog.
TEST_F(QtCardWindow, ImportAndExportGoThroughTheFileDialog) {
  startAndWait();
  auto* bar = backend.widget(form)->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  auto* importer = bar->findChild<QAction*>(QStringLiteral("importer"));
  auto* exporter = bar->findChild<QAction*>(QStringLiteral("exporter"));
  ASSERT_NE(importer, nullptr);
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(importer->text(), QString::fromUtf8("استيراد جهات اتصال…"));
  EXPECT_EQ(exporter->text(), QString::fromUtf8("تصدير البطاقات…"));
  const auto choose = [](const std::string& path) {
    QTimer::singleShot(0, [path] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(QString::fromStdString(path));
      QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                      Qt::Key_Return);
    });
  };

  const std::string contacts = home.root() + "/contacts.vcf";
  test::writeBytes(contacts, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nadia\r\nTEL:0661\r\nEND:VCARD\r\n");
  typeOver(form.pass, QStringLiteral("kestrin"));
  messages.expectAny(MessageIcon::Information, MessageButtons::Ok, ansi("استيراد جهات اتصال"),
                     MessageAnswer::Ok);
  choose(contacts);
  importer->trigger();
  EXPECT_EQ(storedTitles().size(), 3u);
  EXPECT_EQ(qobject_cast<QListView*>(backend.widget(form.List2))->model()->rowCount(), 3);
  EXPECT_EQ(shown(form.Text1), QStringLiteral("Nadia"));

  const std::string out = home.root() + "/out.vcf";
  messages.expectAny(MessageIcon::Information, MessageButtons::Ok, ansi("تصدير البطاقات"),
                     MessageAnswer::Ok);
  choose(out);
  exporter->trigger();
  const std::string bytes = test::readBytes(out);
  EXPECT_TRUE(bytes.starts_with("BEGIN:VCARD\r\n")) << bytes;
  EXPECT_NE(bytes.find("Nadia"), std::string::npos) << bytes;
}

// The icon in the corner of the splash shows whole, scaled down to the room it has.
TEST_F(QtCardWindow, IconOfTheSplashShowsWhole) {
  form.start();
  QWidget* corner = backend.widget(form.aboutWindow().Image2);
  ASSERT_EQ(corner->size(), QSize(28, 25));
  const QImage shown = corner->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  QImage whole(shown.size(), QImage::Format_ARGB32);
  whole.fill(shown.pixel(27, 0));
  {
    QPainter painter(&whole);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, 25, 25), QPixmap(":/vardelo/icon.png"));
  }
  // The same picture, but for the rounding of two ways of painting it.
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor a = shown.pixelColor(x, y), b = whole.pixelColor(x, y);
      if (std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 ||
          std::abs(a.blue() - b.blue()) > 2)
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The rows of the name list leave room above and below for the marks of Arabic letters:
// the hamza of "أ" is not cut by the list's top.
TEST_F(QtCardWindow, NameRowsHoldTheMarksAboveAndBelowTheLetters) {
  startAndWait();
  auto* names = qobject_cast<QListView*>(backend.widget(form.List2));
  const int row = names->visualRect(names->model()->index(0, 0)).height();
  const QFontMetrics metrics(names->font());
  for (const char* letter : {"أ", "آ", "إ", "جِ"}) {
    SCOPED_TRACE(letter);
    const QRect ink = metrics.tightBoundingRect(QString::fromUtf8(letter));
    const int aboveBaseline = (row - metrics.height()) / 2 + metrics.ascent();
    EXPECT_GE(aboveBaseline, -ink.top());
    EXPECT_GE(row - aboveBaseline, ink.bottom() + 1);
  }
}

// Each label is tall enough for the marks above and below its letters: the dots of "بـحـث"
// are not cut by the label's top.
TEST_F(QtCardWindow, LabelsHoldTheMarksAboveAndBelowTheirLetters) {
  startAndWait();
  for (const Label* label : {&form.Label10, &form.Label1, &form.Label3, &form.filename,
                             &form.counter, &form.nbrecaract}) {
    SCOPED_TRACE(label->name());
    const auto* shown = static_cast<const QLabel*>(backend.widget(*label));
    const QFontMetrics metrics(shown->font());
    const QRect ink = metrics.tightBoundingRect(shown->text());
    const int baseline = shown->contentsRect().top() + metrics.ascent();
    EXPECT_GE(baseline + ink.top(), 0);
    EXPECT_LE(baseline + ink.bottom() + 1, shown->height());
  }
}

// Enlarged, the general information box covers the labels of the fields beside it whole:
// nothing of them sticks out at its edge.
TEST_F(QtCardWindow, EnlargedInformationBoxLeavesNoPieceOfALabelBesideIt) {
  startAndWait();
  QWidget& client = *backend.widget(form.Label7)->parentWidget();
  const QRect beside =
      backend.widget(form.Label7)
          ->geometry()
          .intersected(QRect(QPoint(toPixels(form.Text2.left() + 5025), 0), client.size()));
  const auto seenBeside = [&] { return client.grab(beside).toImage(); };
  const auto withoutTheLabel = [&] {
    form.Label7.setVisible(false);
    const QImage seen = seenBeside();
    form.Label7.setVisible(true);
    return seen;
  };
  ASSERT_FALSE(beside.isEmpty());
  EXPECT_NE(seenBeside(), withoutTheLabel());
  QTest::keyClick(backend.widget(form.Text2), Qt::Key_F4);
  ASSERT_EQ(form.Text2.width(), 5025);
  EXPECT_EQ(seenBeside(), withoutTheLabel());
}

// The About window offers no minimise or maximise button, nor does the card window a
// maximise one; once minimised, F12 brings the About window back, on top.
TEST_F(QtCardWindow, AboutWindowCannotBeLostAndNoWindowOffersToMaximise) {
  startAndWait();
  EXPECT_FALSE(backend.widget(form)->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(backend.widget(form)->windowFlags() & Qt::WindowMinimizeButtonHint);
  press(Qt::Key_F12, Qt::NoModifier);
  QWidget* about = backend.widget(form.aboutWindow());
  ASSERT_TRUE(about->isVisible());
  EXPECT_FALSE(about->windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
  about->showMinimized();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return form.aboutWindow().state() == WindowState::Minimised; }));
  press(Qt::Key_F12, Qt::NoModifier);
  EXPECT_FALSE(about->isMinimized());
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(form.aboutWindow().state(), WindowState::Normal);
}

}  // namespace
}  // namespace vardelo
