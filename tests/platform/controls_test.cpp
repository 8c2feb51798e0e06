/*
 * Drives list boxes, a text box, menu items, windows and timers through their calls in code, then
 * checks the Windows-1256 text conversion. The control tests build an Application, a Window on it
 * and the controls on that window, in this order, so they are destroyed in reverse. Handlers write
 * into a log or a counter, and the test compares that with the calls it expects.
 */
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/list_box.h"
#include "platform/menu_item.h"
#include "platform/text_box.h"
#include "platform/window.h"
#include "tests/support/headless.h"

namespace vardelo {
namespace {

TEST(SortedListBox, KeepsCaseInsensitiveOrderWhetherAddedOneByOneOrInBulk) {
  // "Alpha" comes before "alpha" here, so their order in the result shows how ties are kept. The
  // Arabic names have higher bytes than the Latin ones but are expected first, so plain byte order
  // would fail.
  const std::vector<AnsiText> names = {"delta", "Alpha",      ansi("ياسين"), "charlie",
                                       "alpha", ansi("أحمد"), "Bravo"};
  Application app;
  Window w(app, "w");
  ListBox oneByOne(&w, "a", true), bulk(&w, "b", true);
  for (const AnsiText& n : names) oneByOne.addItem(n);
  bulk.setItems(names);
  EXPECT_EQ(oneByOne.items(), bulk.items());
  // Equal names keep the order they came in; case does not separate them.
  const std::vector<AnsiText> expected = {ansi("أحمد"), ansi("ياسين"), "Alpha", "alpha",
                                          "Bravo",      "charlie",     "delta"};
  EXPECT_EQ(bulk.items(), expected);
}

TEST(ListBox, SelectionSetInCodeRaisesClickAtOnceEveryTime) {
  Application app;
  Window w(app, "w");
  ListBox list(&w, "list", true);
  list.setItems({"b", "a", "c"});
  std::vector<AnsiText> seen;
  list.onClick = [&] { seen.push_back(list.selectedText()); };
  // The list is sorted, so index 0 is "a", not "b". Choosing it twice clicks twice, and -1 clears
  // the selection and clicks with an empty text.
  list.setSelectedIndex(0);
  list.setSelectedIndex(0);
  list.setSelectedIndex(-1);
  list.setSelectedIndex(7);  // out of range: ignored
  EXPECT_EQ(seen, (std::vector<AnsiText>{"a", "a", ""}));
}

TEST(ListBox, RemovingKeepsTheSelectionOnItsEntry) {
  Application app;
  Window w(app, "w");
  ListBox list(&w, "list", false);
  list.setItems({"a", "b", "c"});
  list.setSelectedIndex(2);
  list.removeItem(0);
  EXPECT_EQ(list.selectedText(), "c");
  // The first removal moved "c" from index 2 to 1, so this removes the selected entry itself and
  // leaves no selection.
  list.removeItem(1);
  EXPECT_EQ(list.selectedIndex(), -1);
}

TEST(ListBox, PrefixSearchIgnoresCaseAndFindsTheFirstInOrder) {
  Application app;
  Window w(app, "w");
  ListBox list(&w, "list", true);
  list.setItems({"Marc", "maria", "Zoé", ansi("محمد"), ansi("مريم")});
  const struct {
    AnsiText prefix;
    AnsiText found;
  } cases[] = {
      {"MAR", "Marc"}, {"mari", "maria"}, {ansi("م"), ansi("محمد")}, {ansi("مر"), ansi("مريم")},
      {"zo", "Zoé"},   {"x", ""}};
  // A negative position means no match and is compared as an empty text. "MAR" fits both "Marc"
  // and "maria", and the first in sorted order wins.
  for (const auto& c : cases) {
    const int at = list.findPrefix(c.prefix);
    EXPECT_EQ(at < 0 ? AnsiText() : list.item(at), c.found) << toUtf8(c.prefix);
  }
}

TEST(HiddenList, KeepsInsertionOrderAndRefusesPositionsPastTheLast) {
  Application app;
  Window w(app, "w");
  HiddenList list(&w, "list");
  list.append("z");
  list.append("a");
  // Two entries fill positions 0 and 1, so 2 is the first position to be refused. Removing entry 0
  // later moves the current index from 1 to 0, still on "a".
  EXPECT_FALSE(list.remove(2));
  list.setCurrentIndex(1);
  EXPECT_TRUE(list.remove(0));
  EXPECT_EQ(list.items(), (std::vector<AnsiText>{"a"}));
  EXPECT_EQ(list.currentIndex(), 0);
}

TEST(TextBox, TypingIsRefusedWhenLockedOrTooLong) {
  Application app;
  Window w(app, "w");
  TextBox box(&w, "box");
  box.setMaxLength(3);
  int changes = 0;
  box.onChange = [&] { ++changes; };
  EXPECT_TRUE(box.userEdited("abc"));
  EXPECT_FALSE(box.userEdited("abcd"));
  box.setLocked(true);
  // "ab" is short enough, so only the lock can refuse it. Refused edits leave the text alone and
  // raise no change, hence the count of one.
  EXPECT_FALSE(box.userEdited("ab"));
  EXPECT_EQ(box.text(), "abc");
  EXPECT_EQ(changes, 1);
}

TEST(MenuItem, ADisabledOrHiddenItemDoesNothing) {
  Application app;
  Window w(app, "w");
  MenuItem menu(&w, "menu"), item(&w, "item", &menu);
  int runs = 0;
  item.onClick = [&] { ++runs; };
  item.trigger();
  item.setEnabled(false);
  item.trigger();
  item.setEnabled(true);
  // The item is enabled again, so only its hidden parent menu can stop the last trigger.
  menu.setVisible(false);
  item.trigger();
  EXPECT_EQ(runs, 1);
}

// The order of a window's handlers through its life.
class WindowLife : public ::testing::Test {
 protected:
  // The window is built from app, so app must be declared before it.
  Application app;
  Window w{app, "w"};
  std::vector<std::string> log;
  void SetUp() override {
    w.onLoad = [&] { log.push_back("load"); };
    w.onResize = [&] { log.push_back("resize"); };
    w.onActivate = [&] { log.push_back("activate"); };
    w.onUnload = [&](bool& cancel) {
      log.push_back("unload");
      // Read at each unload, so a test can change the answer between two closes.
      cancel = keepOpen;
    };
  }
  bool keepOpen = false;
};

TEST_F(WindowLife, ShowLoadsResizesOnFirstDisplayAndActivates) {
  w.show();
  // A second show of a visible window adds nothing to the log.
  w.show();
  EXPECT_EQ(log, (std::vector<std::string>{"load", "resize", "activate"}));
}

TEST_F(WindowLife, CancelledCloseKeepsItOpenAndClosingTheLastWindowEndsTheProgram) {
  w.show();
  keepOpen = true;
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.visible());
  keepOpen = false;
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(app.ended());
}

TEST_F(WindowLife, ActivationGoesBackToThePreviousWindow) {
  Window other(app, "other");
  w.show();
  other.show();
  // Only w writes to the log, so the entry after this is w being activated again when other
  // closes.
  log.clear();
  other.close();
  EXPECT_EQ(log, (std::vector<std::string>{"activate"}));
  EXPECT_FALSE(app.ended());
}

TEST(VirtualClock, TicksInTimeOrderAndOnlyWhileTheWindowIsLoaded) {
  test::Headless h;
  Window w(h.app, "w");
  Timer fast(&w, "fast"), slow(&w, "slow");
  std::vector<std::string> ticks;
  fast.onTick = [&] { ticks.push_back("fast"); };
  slow.onTick = [&] {
    ticks.push_back("slow");
    slow.setInterval(0);
  };
  h.clock.attach(w);
  fast.setInterval(100);
  slow.setInterval(250);
  h.clock.advance(300);  // the window is not loaded yet
  EXPECT_TRUE(ticks.empty());
  w.show();
  slow.setInterval(250);
  // From the show on, fast is due at 100, 200 and 300 and slow at 250, which gives the order
  // below.
  h.clock.advance(300);
  EXPECT_EQ(ticks, (std::vector<std::string>{"fast", "fast", "slow", "fast"}));
}

TEST(AnsiText, ConvertsWindows1256BothWaysAndRefusesWhatItCannotHold) {
  const struct {
    const char* utf8;
    // A hex escape takes in every hex digit after it, so a "5" or "b" that follows one stands in a
    // literal of its own.
    const char* bytes;
  } cases[] = {{"محمد", "\xE3\xCD\xE3\xCF"},
               {"¶", "\xB6"},
               {"§5",
                "\xA7"
                "5"},
               {"؟", "\xBF"},
               {"é", "\xE9"},
               {"plain", "plain"}};
  for (const auto& c : cases) {
    EXPECT_EQ(fromUtf8(c.utf8), AnsiText(c.bytes)) << c.utf8;
    EXPECT_EQ(toUtf8(c.bytes), c.utf8);
  }
  // Characters outside the code page, a cut sequence, and longer forms of "." and of a
  // code 0, which must not slip a "../" or an end of text into a name.
  for (const char* refused : {"É", "中", "ş", "\xC3", "\xE0\x80\xAE", "\xC0\xAE",
                              "a\xE0\x80\x80"
                              "b",
                              "\xF0\x80\x80\xAE", "\xED\xA0\x80"})
    EXPECT_FALSE(fromUtf8(refused)) << refused;
}

}  // namespace
}  // namespace vardelo
