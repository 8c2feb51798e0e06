/*
 * These tests drive a form through a real Qt backend and compare the toolkit-free controls with
 * the widgets that stand for them. Control flows both ways: a test changes a control and reads the
 * widget's geometry, palette or painted pixels, or acts on the widget and reads the handlers'
 * counters and the state of the window and program. Positions go in as twips, fifteen to a pixel,
 * and are checked in pixels. Some effects arrive only on a turn of the event loop, so tests
 * process events or wait before looking. Two further fixtures add a second window, one for window
 * flags and one for timers.
 */
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmapCache>
#include <QTimer>
#include <functional>

#include "controls/qt/conversions.h"
#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

// Two coordinate systems meet here: seenAt takes a point of the client area and adds the menu
// bar's height itself, while clickAt takes a point of the whole window. Results of inWindow and
// background already include the menu bar, so they belong with clickAt; given to seenAt they would
// be shifted twice.
class WindowTest : public QtBackendTest {
 protected:
  int menuHeight() const { return top().findChild<QMenuBar*>()->height(); }
  // The colour the user sees at a point of the client area, in pixels.
  QColor seenAt(QPoint inClient) const {
    // The grab renders the whole window, menu bar included, so client point (340, 250) is read at
    // y 250 plus the menu's height.
    return top().grab().toImage().pixelColor(inClient + QPoint(0, menuHeight()));
  }
  // Clicks, or double-clicks, where the user points in the window, as the widget there
  // takes it.
  void clickAt(QPoint inTop, bool twice = false) {
    // childAt gives the innermost visible child at the point, or null where there is none, so a
    // label in a panel is found before the panel. The window itself is not a child and is not
    // returned.
    QWidget* target = top().childAt(inTop);
    // A fatal assertion leaves only this helper; the calling test goes on, and its counters then
    // show the click that was not made.
    ASSERT_NE(target, nullptr);
    // QTest wants the position in the target's own coordinates, not the window's.
    const QPoint at = target->mapFrom(&top(), inTop);
    if (twice)
      QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    else
      QTest::mouseClick(target, Qt::LeftButton, {}, at);
  }
  QPoint background() const { return {350, menuHeight() + 280}; }
  // A tile of one colour, offered as the program's picture "test-tile".
  static Picture tile(QColor colour) {
    QPixmap pixmap(20, 20);
    pixmap.fill(colour);
    // The key is the picture's name between a fixed prefix and ".png", while the returned Picture
    // carries the bare name. A second tile replaces the first under the same key, so a test must
    // draw one before making the next.
    QPixmapCache::insert(":/vardelo/test-tile.png", pixmap);
    return {"test-tile", 20, 20};
  }
};

TEST_F(WindowTest, IsTheClientSizeInPixelsUnderItsMenuBar) {
  EXPECT_GT(menuHeight(), 0);
  // The menu bar's height comes on top of the 300 pixels of client height instead of being taken
  // from them.
  EXPECT_EQ(top().size(), QSize(400, 300 + menuHeight()));
  // Equal minimum and maximum sizes keep the user from resizing the window.
  EXPECT_EQ(top().minimumSize(), top().maximumSize());
  EXPECT_EQ(top().windowTitle(), QString::fromUtf8("بطاقات"));
  EXPECT_EQ(top().layoutDirection(), Qt::RightToLeft);
}

TEST_F(WindowTest, ControlsSitAtTheirTwipsOverFifteen) {
  EXPECT_EQ(backend.widget(form.name)->geometry(), QRect(5, 30, 282, 30));
  EXPECT_EQ(inWindow(form.name), QPoint(5, 30 + menuHeight()));
  EXPECT_EQ(backend.widget(form.notes)->geometry(), QRect(5, 100, 281, 65));
  // 1500 / 15 = 100 and 750 / 15 = 50; the widget's position is relative to its parent, so the
  // menu bar does not enter into it.
  form.name.move(1500, 750);
  EXPECT_EQ(backend.widget(form.name)->pos(), QPoint(100, 50));
}

TEST_F(WindowTest, ControlInAPanelSitsInsideIt) {
  QWidget* label = backend.widget(form.inPanel);
  EXPECT_EQ(label->parentWidget(), backend.widget(form.panel));
  // The geometry is relative to the panel: moving the panel would leave these numbers as they are.
  EXPECT_EQ(label->geometry(), QRect(10, 10, 80, 20));
}

TEST_F(WindowTest, InvisibleControlsShowNothing) {
  // An invisible box the program writes into leaves the window's background as it was.
  form.scratch.setBounds({320 * 15, 255 * 15, 60 * 15, 30 * 15});
  form.scratch.setText(ansi("encoded"));
  EXPECT_FALSE(backend.widget(form.scratch)->isVisible());
  // The point lies in the middle of the box's area, x 320 to 379 and y 255 to 284, so a box
  // painted by mistake would change its colour.
  EXPECT_EQ(seenAt({350, 270}), QColor(224, 224, 224));
}

TEST_F(WindowTest, FontsAreTheInstalledStandIns) {
  struct Case {
    const Control* control;
    const char* family;
    double points;
    bool bold;
  };
  const Case cases[] = {
      {&form.name, "DejaVu Sans", 9, false},
      {&form.caption, "Noto Naskh Arabic", 15.75, true},
      {&form.inPanel, "Noto Sans", 8.25, false},
      {&form.password, "DejaVu Sans", 9, false},  // no font of its own
  };
  for (const Case& c : cases) {
    const QFont font = backend.widget(*c.control)->font();
    EXPECT_EQ(font.family(), c.family) << c.control->name();
    EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points) << c.control->name();
    EXPECT_EQ(font.bold(), c.bold) << c.control->name();
    // QFont reports the family asked for, QFontInfo the one the system really uses. Without this
    // check a machine lacking the font would pass on the name alone while drawing with a
    // substitute.
    EXPECT_EQ(QFontInfo(font).family(), c.family) << "not installed: " << c.family;
  }
}

TEST_F(WindowTest, PropertiesSetInCodeShowAtOnce) {
  auto& name = widgetOf<QLineEdit>(form.name);
  auto& password = widgetOf<QLineEdit>(form.password);
  auto& caption = widgetOf<QLabel>(form.caption);
  auto& inPanel = widgetOf<QLabel>(form.inPanel);
  auto& panel = *static_cast<QFrame*>(backend.widget(form.panel));
  // The rows run in order on one form and build on each other: "shown" can only follow "hidden",
  // and "label opaque" works on the caption that the row before it made wrap. Reordering them can
  // make a row already true before its change.
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool()> seen;
  } cases[] = {
      {"tooltip", [&] { form.name.setToolTip(ansi(" الإسم ")); },
       [&] { return name.toolTip() == QString::fromUtf8(" الإسم "); }},
      {"disabled", [&] { form.name.setEnabled(false); }, [&] { return !name.isEnabled(); }},
      {"hidden", [&] { form.name.setVisible(false); }, [&] { return !name.isVisible(); }},
      {"shown", [&] { form.name.setVisible(true); }, [&] { return name.isVisible(); }},
      {"back colour", [&] { form.name.setBackColour(Colour::rgb(255, 243, 115)); },
       [&] { return name.palette().color(QPalette::Base) == QColor(255, 243, 115); }},
      {"caption", [&] { form.caption.setCaption(ansi("بـحـث :")); },
       [&] { return caption.text() == QString::fromUtf8("بـحـث :"); }},
      {"box left to right", [&] { form.name.setRightToLeft(false); },
       [&] {
         return name.layoutDirection() == Qt::LeftToRight && (name.alignment() & Qt::AlignLeft);
       }},
      {"box masked", [&] { form.name.setMasked(true); },
       [&] { return name.echoMode() == QLineEdit::Password; }},
      {"password shown", [&] { form.password.setMasked(false); },
       [&] { return password.echoMode() == QLineEdit::Normal; }},
      {"label centred", [&] { form.inPanel.setAlignment(Alignment::Center); },
       [&] { return bool(inPanel.alignment() & Qt::AlignHCenter); }},
      {"label right to left", [&] { form.inPanel.setRightToLeft(true); },
       [&] { return inPanel.layoutDirection() == Qt::RightToLeft; }},
      {"label wrapping in its box",
       [&] {
         form.caption.setAutoSize(false);
         // Without this turn of the loop the width would still be the one the label had while
         // sizing itself to its caption.
         QApplication::processEvents();  // a label takes its size at the next turn
       },
       [&] { return caption.wordWrap() && caption.width() == 60; }},
      {"label opaque", [&] { form.caption.setTransparent(false); },
       [&] { return caption.autoFillBackground(); }},
      {"panel without border", [&] { form.panel.setBorder(false); },
       [&] { return panel.frameShape() == QFrame::NoFrame; }},
      {"window left to right", [&] { form.window.setRightToLeft(false); },
       [&] { return top().layoutDirection() == Qt::LeftToRight; }},
  };
  for (const auto& c : cases) {
    // Checking that the effect is absent first shows that it comes from this row's change and not
    // from the form's initial state.
    EXPECT_FALSE(c.seen()) << c.what << ": already so before the change";
    c.make();
    EXPECT_TRUE(c.seen()) << c.what;
  }
}

// A label changed in several ways at once takes the size of them all: at the next turn of
// the event loop, or as its window is shown, before the window is painted.
TEST_F(WindowTest, AutoSizeLabelTakesItsCaptionsSize) {
  auto* label = static_cast<QLabel*>(backend.widget(form.caption));
  const struct {
    const char* caption;
    Font font;
    bool windowHidden;  // while the label changes, and shown after; else the loop turns
  } rows[] = {
      {"إسم طويل جدا جدا", {"Tahoma", 14.25, true}, false},
      {"قصير", {"Tahoma", 9, false}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    // Each row starts from a wrapping label of fixed size, so the size checked below has to come
    // from this row's changes and not from the row before.
    form.caption.setAutoSize(false);  // wrapping in its box
    QApplication::processEvents();
    // Hidden before the changes and shown after them, with no events processed here in between,
    // the second row tests that showing the window is enough to size the label.
    if (row.windowHidden) form.window.hide();
    form.caption.setCaption(ansi(row.caption));
    form.caption.setFont(row.font);
    form.caption.move(750, 1500);
    form.caption.setAutoSize(true);
    if (row.windowHidden)
      form.window.show();
    else
      QApplication::processEvents();
    EXPECT_EQ(label->pos(), QPoint(50, 100));
    // Comparing with the size hint avoids fixed numbers, which would depend on the metrics of the
    // font.
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_FALSE(label->wordWrap());
  }
}

TEST_F(WindowTest, FixedLabelWrapsInsideItsWidthAndShowsEveryLine) {
  auto* label = static_cast<QLabel*>(backend.widget(form.inPanel));
  form.inPanel.setCaption(ansi("معلومات عامة عن صاحب البطاقة"));
  QApplication::processEvents();
  EXPECT_TRUE(label->wordWrap());
  EXPECT_EQ(label->width(), 80);
  // The width stays at 80 while the height may grow: heightForWidth gives what the wrapped caption
  // needs, and the 20 pixels the label was given remain the least.
  EXPECT_GE(label->height(), label->heightForWidth(80));
  EXPECT_GE(label->height(), 20);
}

TEST_F(WindowTest, PersistentImageShowsBehindTheControls) {
  // The tile covers x 330 to 349 and y 240 to 259 of the client area, so (340, 250) falls inside
  // it and (395, 295) on plain background.
  form.window.drawPicture(tile(Qt::red), 330 * 15, 240 * 15);
  EXPECT_EQ(seenAt({340, 250}), QColor(Qt::red));
  EXPECT_EQ(seenAt({395, 295}), QColor(224, 224, 224));
  // A transparent label shows the image through; an opaque one covers it.
  form.caption.setCaption(ansi("   "));
  form.caption.move(330 * 15, 240 * 15);
  // The blank caption leaves no letter to draw over the sampled point, two pixels in from the
  // corner shared by label and tile.
  EXPECT_EQ(seenAt({332, 242}), QColor(Qt::red));
  form.caption.setTransparent(false);
  form.caption.setBackColour(Colour::rgb(0, 0, 255));
  EXPECT_EQ(seenAt({332, 242}), QColor(0, 0, 255));
}

TEST_F(WindowTest, ControlsStackInTheOrderTheyWereMade) {
  // Declared before its controls, the window is destroyed after them, as they hold its address as
  // their parent.
  Window stack(app, "stack");
  stack.setBounds({0, 0, 3000, 3000});
  PictureBox picture(&stack, "picture");
  picture.setBorder(false);
  picture.setBounds({0, 0, 1500, 1500});
  picture.setBackColour(Colour::rgb(255, 0, 0));
  Label label(&stack, "label");  // made later, so above: the version over the About picture
  // In pixels the label covers 50 to 149 each way and the picture 0 to 99, so (20, 20) is picture
  // alone and (60, 60) lies where they overlap.
  label.setBounds({750, 750, 1500, 1500});
  label.setBackColour(Colour::rgb(0, 0, 255));
  backend.attach(stack);
  stack.show();
  const QImage seen = backend.widget(stack)->grab().toImage();
  EXPECT_EQ(seen.pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_EQ(seen.pixelColor(60, 60), QColor(0, 0, 255));
}

// A label lies beneath the boxes and lists of its window, as the captions the window draws
// on itself do, though it was made after them and is brought to the front.
TEST_F(WindowTest, LabelsLieBeneathBoxesAndListsWhateverTheirOrder) {
  const QColor list = backend.widget(form.names)->palette().color(QPalette::Base);
  form.caption.setTransparent(false);
  form.caption.setBackColour(Colour::rgb(0, 0, 255));
  form.caption.setBounds({4200, 1200, 900, 210});  // its right part under the list
  // The label spans x 280 to 339 and the list starts at 300, so 285 is label alone and 305 is
  // where both lie.
  const QPoint onItsOwn(285, 85), underList(305, 85);
  EXPECT_EQ(seenAt(onItsOwn), QColor(0, 0, 255));
  EXPECT_EQ(seenAt(underList), list);
  form.caption.bringToFront();
  EXPECT_EQ(seenAt(onItsOwn), QColor(0, 0, 255));
  EXPECT_EQ(seenAt(underList), list);
  // Mostly under the list, its caption draws nothing of itself beside it.
  form.caption.setTransparent(true);
  form.caption.setCaption(ansi("ممممممممممم"));
  form.caption.move(4500 - 300, 1200);
  // A QRect made from two corners includes both, hence the -1: the strip runs from x 280 to 299
  // and stops just short of the list.
  const QRect beside(QPoint(4200 / 15, 80), QPoint(4500 / 15 - 1, 100));
  const auto seenBeside = [&] { return top().grab(beside.translated(0, menuHeight())).toImage(); };
  const QImage withCaption = seenBeside();
  form.caption.setVisible(false);
  const QImage without = seenBeside();
  form.caption.setVisible(true);
  // Whole images are compared, so even one stray pixel of a letter beside the list counts.
  EXPECT_EQ(withCaption, without);
  form.names.setVisible(false);  // and with the list gone, it shows
  // This guards the comparison above, which would also hold if the caption never drew anything at
  // all.
  EXPECT_NE(seenBeside(), without);
}

TEST_F(WindowTest, PicturesDrawnLaterJoinTheImage) {
  form.window.drawPicture(tile(Qt::red), 330 * 15, 240 * 15);
  // Making the green tile replaces the red one in the pixmap cache, so the red seen below must
  // come from what the window has already drawn.
  form.window.drawPicture(tile(Qt::green), 360 * 15, 240 * 15);
  EXPECT_EQ(seenAt({340, 250}), QColor(Qt::red));
  EXPECT_EQ(seenAt({370, 250}), QColor(Qt::green));
}

TEST_F(WindowTest, MissingPictureDrawsNothing) {
  form.window.drawPicture({"no-such-picture", 20, 20}, 330 * 15, 240 * 15);
  EXPECT_EQ(seenAt({340, 250}), QColor(224, 224, 224));
}

TEST_F(WindowTest, FrameIsMeasuredOnceShown) {
  EXPECT_EQ(form.window.outerWidth(), toTwips(top().frameGeometry().width()));
  EXPECT_EQ(form.window.outerHeight(), toTwips(top().frameGeometry().height()));
}

TEST_F(WindowTest, ActivationByTheUserReachesTheProgram) {
  EXPECT_EQ(app.activeWindow(), &form.window);
  int activations = 0;
  // The handler is set once the form is already active, so it counts only the return from the
  // other window.
  form.window.onActivate = [&] { ++activations; };
  Window other(app, "other");
  other.setBounds({0, 0, 3000, 3000});
  backend.attach(other);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(backend.widget(other)));
  EXPECT_EQ(app.activeWindow(), &other);
  top().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&top()));
  EXPECT_EQ(app.activeWindow(), &form.window);
  EXPECT_EQ(activations, 1);
}

TEST_F(WindowTest, EventLoopRunsUntilTheLastWindowCloses) {
  // run blocks, so the close has to be queued beforehand; a zero timer fires once the loop is
  // turning.
  QTimer::singleShot(0, [this] { form.window.close(); });
  EXPECT_EQ(backend.run(), 0);
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(backend.run(), 0);  // ended already: returns at once
}

TEST_F(WindowTest, CloseBoxAsksTheWindowWhichDecides) {
  form.refuseToClose = true;
  top().close();
  // The counter rises for a refused close as well, which is why it reaches 2 after the second
  // attempt.
  EXPECT_EQ(form.unloads, 1);
  EXPECT_TRUE(top().isVisible());
  EXPECT_TRUE(form.window.loaded());
  form.refuseToClose = false;
  top().close();
  EXPECT_EQ(form.unloads, 2);
  EXPECT_FALSE(top().isVisible());
  EXPECT_FALSE(form.window.loaded());
  EXPECT_TRUE(app.ended());
}

TEST_F(WindowTest, MinimisingAndRestoringRunTheResizeHandler) {
  const int before = form.resizes;
  top().showMinimized();
  EXPECT_EQ(form.window.state(), WindowState::Minimised);
  top().showNormal();
  EXPECT_EQ(form.window.state(), WindowState::Normal);
  // One call is expected for minimising and one for restoring; counting from the value before
  // leaves out the resizes of the first showing.
  EXPECT_EQ(form.resizes, before + 2);
}

TEST_F(WindowTest, DoubleClickCountsOnlyOnTheBackground) {
  clickAt(background(), true);
  EXPECT_EQ(form.doubleClicks, 1);
  clickAt(inWindow(form.caption, {3, 3}), true);
  clickAt(inWindow(form.inPanel, {3, 3}), true);
  clickAt(inWindow(form.name, {3, 3}), true);
  EXPECT_EQ(form.doubleClicks, 1);
}

TEST_F(WindowTest, ClicksReachTheControlUnderThePointer) {
  int panelClicks = 0, labelClicks = 0, windowClicks = 0;
  form.panel.onClick = [&] { ++panelClicks; };
  form.inPanel.onClick = [&] { ++labelClicks; };
  form.window.onClick = [&] { ++windowClicks; };
  // Point (150, 60) of the panel is clear of the label, which covers x 10 to 89 and y 10 to 29.
  // The counts then show that a click on the label is not passed on to the panel, nor either click
  // to the window.
  clickAt(inWindow(form.panel, {150, 60}));
  clickAt(inWindow(form.inPanel, {3, 3}));
  EXPECT_EQ(panelClicks, 1);
  EXPECT_EQ(labelClicks, 1);
  EXPECT_EQ(windowClicks, 0);
  clickAt(background());
  EXPECT_EQ(windowClicks, 1);
}

// The frame a window asks of the window manager.
struct FrameCase {
  // It also becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  BorderStyle border;
  bool inTaskbar;
  bool topMost;
  // This and tool are only expected results; border, inTaskbar and topMost are what setKind
  // applies, topMost being checked as well.
  bool minimiseButton;
  bool tool;
};

// GoogleTest finds this by its name and prints the case as "Splash", say, instead of as raw bytes.
void PrintTo(const FrameCase& frame, std::ostream* out) { *out << frame.name; }

// Each kind is reached by two routes, set before the window is attached or changed while it is on
// screen, and both end in the same expectations.
class WindowFrameTest : public QtBackendTest, public testing::WithParamInterface<FrameCase> {
 protected:
  WindowFrameTest() { other.setBounds({0, 0, 5580, 3150}); }
  void setKind() {
    other.setBorderStyle(GetParam().border);
    other.setShowInTaskbar(GetParam().inTaskbar);
    other.setTopMost(GetParam().topMost);
  }
  void expectFrameOfItsKind() const;

  Window other{app, "other"};
};

TEST_P(WindowFrameTest, FlagsFollowTheWindowsKind) {
  setKind();
  backend.attach(other);
  other.show();
  expectFrameOfItsKind();
}

// A window changed while on screen takes the frame it would have had from the start.
TEST_P(WindowFrameTest, FlagsFollowAKindChangedOnScreen) {
  // Starting without the box makes the later switch a real change on a visible window.
  other.setMinimiseBox(false);
  backend.attach(other);
  other.show();
  other.setMinimiseBox(true);
  setKind();
  expectFrameOfItsKind();
}

void WindowFrameTest::expectFrameOfItsKind() const {
  const FrameCase& c = GetParam();
  const Qt::WindowFlags flags = backend.widget(other)->windowFlags();
  EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimiseButton);
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  // Qt's window types share bits, so the type is cut out with the mask and compared whole; testing
  // the Tool bits alone would also accept a splash screen type.
  EXPECT_EQ((flags & Qt::WindowType_Mask) == Qt::Tool, c.tool);
  EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), c.topMost);
  EXPECT_EQ(backend.widget(other)->testAttribute(Qt::WA_ShowWithoutActivating), c.topMost);
  // Qt hides a widget when its window flags are set, so a change on screen has to show it again.
  EXPECT_TRUE(backend.widget(other)->isVisible());
  // 5580 / 15 = 372 and 3150 / 15 = 210: new flags must not alter the client size.
  EXPECT_EQ(backend.widget(other)->size(), QSize(372, 210));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowFrameTest,
    testing::Values(FrameCase{"Main", BorderStyle::FixedSingle, true, false, true, false},
                    FrameCase{"Splash", BorderStyle::FixedDialog, false, true, false, true},
                    FrameCase{"Dialog", BorderStyle::FixedDialog, true, false, false, false}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// The form's timer beside a witness on a second window, which also keeps the program
// running once the form is closed.
class TimerTest : public QtBackendTest {
 protected:
  TimerTest() {
    other.setBounds({0, 0, 3000, 3000});
    witness.onTick = [this] { ++witnessTicks; };
    backend.attach(other);
    other.show();
  }
  bool ticksArrive(int count) {
    // At least, not exactly: several ticks can arrive between two looks at the counter. The wait
    // gives up after five seconds and returns false.
    return QTest::qWaitFor([&] { return form.ticks >= count; }, 5000);
  }
  // Lets the witness, started after the form's timer with the same interval, tick three
  // times: a form's timer still running would have ticked as often by then.
  bool witnessTicksThrice() {
    witness.setInterval(5);
    return QTest::qWaitFor([&] { return witnessTicks >= 3; }, 5000);
  }

  Window other{app, "other"};
  // Declared after the window whose address it takes, so it is made later and destroyed earlier.
  Timer witness{&other, "witness"};
  int witnessTicks = 0;
};

TEST_F(TimerTest, TicksOnTheEventLoop) {
  form.timer.setInterval(5);
  EXPECT_TRUE(ticksArrive(3));
}

TEST_F(TimerTest, IntervalZeroStopsIt) {
  form.timer.setInterval(5);
  // A first tick proves the timer was running, otherwise the silence checked below would mean
  // nothing.
  ASSERT_TRUE(ticksArrive(1));
  form.timer.setInterval(0);
  // Read after the stop and before the loop turns again, so a single further tick would show as a
  // difference.
  const int stoppedAt = form.ticks;
  ASSERT_TRUE(witnessTicksThrice());
  EXPECT_EQ(form.ticks, stoppedAt);
}

TEST_F(TimerTest, TicksOnlyWhileItsWindowIsLoaded) {
  form.timer.setInterval(5);
  top().close();
  ASSERT_FALSE(form.window.loaded());
  // The second window is still open, so the program has not ended and the loop can go on serving
  // the witness.
  ASSERT_FALSE(app.ended());
  ASSERT_TRUE(witnessTicksThrice());
  EXPECT_EQ(form.ticks, 0);
  // Loaded again, it ticks again.
  form.window.show();
  // The interval is not set again: the 5 given before the close must have outlived the unloading.
  EXPECT_TRUE(ticksArrive(1));
}

}  // namespace
}  // namespace vardelo
