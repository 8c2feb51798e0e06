// The card window on real widgets: the program as a person starts, browses and closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QTest>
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
  messages.expectAny(MessageIcon::Question, MessageButtons::YesNo, form.caption(),
                     MessageAnswer::Yes);
  press(Qt::Key_U, Qt::ControlModifier);
  EXPECT_FALSE(editing());

  messages.expectAny(MessageIcon::Question, MessageButtons::YesNo, form.caption(),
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
