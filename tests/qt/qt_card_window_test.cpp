// The card window on real widgets: the program as a person starts, browses and closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <filesystem>

#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"
#include "platform/qt/qt_backend.h"
#include "tests/support/headless.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

// SetUp() encodes the cards with this key and the window is given the same one, so the tests can
// expect the plain names on screen.
const AnsiText kKey = ansi("§5");

class QtCardWindow : public ::testing::Test {
 protected:
  // The fixture's members are already built here, so the files appear after the window is made but
  // before a test calls start().
  void SetUp() override {
    const std::string folder = home.programFolder() + "/";
    const std::vector<AnsiText> titles = {codeur(kKey, ansi("يوسف")), codeur(kKey, ansi("Hélène"))};
    AnsiText fields[kBodyFieldCount] = {ansi("صديق"),    "0550", "", "",           "",
                                        "h@example.org", "",     "", ansi("وهران")};
    const std::vector<AnsiText> bodies = {codeur(kKey, joinBody(fields)),
                                          codeur(kKey, joinBody(fields))};
    ASSERT_FALSE(writeCardFile(folder + "amis.hat", titles, bodies));
    // The folder with its closing slash, then the file name, each ended by CR LF; the closing test
    // expects these same bytes back.
    test::writeBytes(home.settingsFolder() + "/doroviri.ini", folder + "\r\namis.hat\r\n");
    backend.attach(form);
    backend.attach(form.aboutWindow());
  }

  // A control with no line edit behind it gives a null string, so the comparison fails instead of
  // crashing.
  QString shown(const Control& c) {
    auto* box = qobject_cast<QLineEdit*>(backend.widget(c));
    return box ? box->text() : QString();
  }

  // Declared first, so the folders and environment variables exist before the window is made and
  // go after it.
  test::TemporaryHome home;
  Application app;
  QtBackend backend{app};
  CardWindow form{app, backend.services(), kKey};
};

TEST_F(QtCardWindow, SplashEndsOnItsTimerAndTheFirstCardIsShown) {
  form.start();
  QWidget* splash = backend.widget(form.aboutWindow());
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(backend.widget(form)->isVisible());

  // The wait processes events and returns as soon as the window shows, with 3 seconds as the
  // limit.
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
  // With the old file gone, the bytes read below must have been written after this point.
  std::filesystem::remove(home.settingsFolder() + "/doroviri.ini");
  backend.widget(form)->close();  // the close box
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(test::readBytes(home.settingsFolder() + "/doroviri.ini"),
            home.programFolder() + "/\r\namis.hat\r\n");
}

}  // namespace
}  // namespace vardelo
