#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "controls/application.h"
#include "controls/file_lists.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/menu_item.h"
#include "controls/text_box.h"
#include "controls/timer.h"
#include "controls/window.h"
#include "tests/support/ansi_texts.h"
#include "tests/support/headless.h"

namespace vardelo {

// A property in a failure message: its place in the list of properties.
void PrintTo(Property what, std::ostream* out) { *out << "Property " << static_cast<int>(what); }

namespace {

TEST(SortedListBox, KeepsCaseInsensitiveOrderWhetherAddedOneByOneOrInBulk) {
  // The two lists get the same names by different routes, so equal contents show that addItem and
  // setItems order alike. "Alpha" comes in before "alpha", which tests that equal names keep their
  // order.
  const std::vector<AnsiText> names =
      test::ansiTexts({"delta", "Alpha", "ياسين", "charlie", "alpha", "أحمد", "Bravo"});
  Application app;
  Window w(app, "w");
  ListBox oneByOne(&w, "a", true), bulk(&w, "b", true);
  for (const AnsiText& n : names) oneByOne.addItem(n);
  bulk.setItems(names);
  EXPECT_EQ(oneByOne.items(), bulk.items());
  // Equal names keep the order they came in; case does not separate them.
  const std::vector<AnsiText> expected =
      test::ansiTexts({"أحمد", "ياسين", "Alpha", "alpha", "Bravo", "charlie", "delta"});
  EXPECT_EQ(bulk.items(), std::vector<AnsiView>(expected.begin(), expected.end()));
}

TEST(ListBox, SelectionSetInCodeRaisesClickAtOnceEveryTime) {
  Application app;
  Window w(app, "w");
  ListBox list(&w, "list", true);
  // The list is sorted, so index 0 is "a" and not the "b" given first.
  list.setItems(test::ansiTexts({"b", "a", "c"}));
  std::vector<AnsiText> seen;
  list.onClick = [&] { seen.push_back(list.selectedText()); };
  list.setSelectedIndex(0);
  list.setSelectedIndex(0);
  list.setSelectedIndex(-1);
  list.setSelectedIndex(7);  // out of range: ignored
  // Index 0 set twice gives "a" twice, although the second call changes nothing. Index -1 clears
  // the selection and still raises a click, and 7 adds no entry.
  EXPECT_EQ(seen, test::ansiTexts({"a", "a", ""}));
}

TEST(ListBox, RemovingKeepsTheSelectionOnItsEntry) {
  Application app;
  Window w(app, "w");
  ListBox list(&w, "list", false);
  list.setItems(test::ansiTexts({"a", "b", "c"}));
  list.setSelectedIndex(2);
  // The selected "c" moves from index 2 to index 1, and the selection must move with it.
  list.removeItem(0);
  EXPECT_EQ(list.selectedText(), ansi("c"));
  // Index 1 is now "c" itself, so the selected entry goes and nothing is left selected.
  list.removeItem(1);
  EXPECT_EQ(list.selectedIndex(), -1);
}

TEST(ListBox, PrefixSearchIgnoresCaseAndFindsTheFirstInOrder) {
  Application app;
  Window w(app, "w");
  ListBox list(&w, "list", true);
  // "Marc" and "maria" both begin with "MAR" when case is ignored. "Marc" sorts first, so it is
  // the one to be found.
  list.setItems(test::ansiTexts({"Marc", "maria", "Zoé", "محمد", "مريم"}));
  const struct {
    AnsiText prefix;
    AnsiText found;
  } cases[] = {{ansi("MAR"), ansi("Marc")}, {ansi("mari"), ansi("maria")},
               {ansi("م"), ansi("محمد")},   {ansi("مر"), ansi("مريم")},
               {ansi("zo"), ansi("Zoé")},   {ansi("x"), AnsiText()}};
  for (const auto& c : cases) {
    // A negative index means no match and is turned into an empty text here, so that item() is not
    // asked for an entry that does not exist.
    const int at = list.findPrefix(c.prefix);
    EXPECT_EQ(at < 0 ? AnsiText() : list.item(at), c.found) << toUtf8(c.prefix);
  }
}

TEST(TextBox, TypingIsRefusedWhenLockedOrTooLong) {
  Application app;
  Window w(app, "w");
  TextBox box(&w, "box");
  box.setMaxLength(3);
  int changes = 0;
  box.onChange = [&] { ++changes; };
  EXPECT_TRUE(box.userEdited(ansi("abc")));
  EXPECT_FALSE(box.userEdited(ansi("abcd")));
  box.setLocked(true);
  // "ab" is within the limit of 3, so only the lock can be the reason for this refusal.
  EXPECT_FALSE(box.userEdited(ansi("ab")));
  EXPECT_EQ(box.text(), ansi("abc"));
  // Only the accepted "abc" raised onChange; the two refused edits left both the text and the
  // count alone.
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
  // The item is enabled again so that the hidden menu above it is the only thing that can stop the
  // next trigger.
  item.setEnabled(true);
  menu.setVisible(false);
  item.trigger();
  EXPECT_EQ(runs, 1);
}

// The order of a window's handlers through its life.
class WindowLife : public ::testing::Test {
 protected:
  Application app;
  // The window is built on app, so app has to be declared before it.
  Window w{app, "w"};
  std::vector<std::string> log;
  void SetUp() override {
    w.onLoad = [&] { log.push_back("load"); };
    w.onResize = [&] { log.push_back("resize"); };
    w.onActivate = [&] { log.push_back("activate"); };
    // The handler answers through the reference. It reads keepOpen when the window closes, so a
    // test can refuse one close and allow the next without setting a new handler.
    w.onUnload = [&](bool& cancel) {
      log.push_back("unload");
      cancel = keepOpen;
    };
  }
  bool keepOpen = false;
};

TEST_F(WindowLife, ShowLoadsResizesOnFirstDisplayAndActivates) {
  w.show();
  // Showing a window that is already shown adds nothing to the log: no second load, resize or
  // activate.
  w.show();
  EXPECT_EQ(log, (std::vector<std::string>{"load", "resize", "activate"}));
}

TEST_F(WindowLife, CancelledCloseKeepsItOpenAndClosingTheLastWindowEndsTheProgram) {
  w.show();
  keepOpen = true;
  // close() returns false when the handler sets cancel, and the window stays visible.
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.visible());
  keepOpen = false;
  EXPECT_TRUE(w.close());
  // This is the only window of the application, so closing it ends the program.
  EXPECT_TRUE(app.ended());
}

TEST_F(WindowLife, ActivationGoesBackToThePreviousWindow) {
  // This window has no handlers, so whatever reaches the log comes from w.
  Window other(app, "other");
  w.show();
  other.show();
  // Drops what the first showing of w logged, so that the one "activate" expected below can only
  // come from closing the other window.
  log.clear();
  other.close();
  EXPECT_EQ(log, (std::vector<std::string>{"activate"}));
  // One window is still open, so the program goes on.
  EXPECT_FALSE(app.ended());
}

// Three boxes in a row, the middle one focused; a change puts it out of reach or not. Tab
// from the first then passes it or stops at it, and a focus it loses goes back to the box
// that had it before.
TEST(Focus, OnlyWhatAPersonCanReachTakesIt) {
  struct Row {
    const char* what;
    std::function<void(TextBox& middle, PictureBox& panel, PictureBox& cover)> change;
    // Whether the middle box can still take the focus after the change.
    bool reached;
  };
  const Row rows[] = {
      {"as made", [](TextBox&, PictureBox&, PictureBox&) {}, true},
      {"hidden", [](TextBox& m, PictureBox&, PictureBox&) { m.setVisible(false); }, false},
      {"disabled", [](TextBox& m, PictureBox&, PictureBox&) { m.setEnabled(false); }, false},
      {"out of the window", [](TextBox& m, PictureBox&, PictureBox&) { m.move(100, 5000); }, false},
      {"its panel hidden", [](TextBox&, PictureBox& p, PictureBox&) { p.setVisible(false); },
       false},
      {"its panel out of the window",
       [](TextBox&, PictureBox& p, PictureBox&) { p.move(0, -3000); }, false},
      {"a picture over its middle",
       [](TextBox&, PictureBox&, PictureBox& c) { c.move(1200, 1000); }, false},
      {"its panel brought above that picture",
       [](TextBox&, PictureBox& p, PictureBox& c) {
         // The picture then goes to the same place as in the row before, but lies below the panel
         // and so no longer hides the box.
         p.bringToFront();
         c.move(1200, 1000);
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from a new window, since a change would otherwise carry over into the next
    // row.
    Application app;
    Window w(app, "w");
    w.setBounds({0, 0, 3000, 3000});
    TextBox first(&w, "first"), last(&w, "last");
    PictureBox panel(&w, "panel");
    TextBox middle(&w, "middle");
    Label caption(&w, "caption");  // a label hides nothing and takes no focus
    PictureBox cover(&w, "cover");
    first.setBounds({0, 0, 3000, 300});
    last.setBounds({0, 2000, 3000, 300});
    panel.setBounds({0, 900, 3000, 600});
    // The bounds that follow count from the panel. A top of 100 in a panel at 900 puts the box at
    // 1000 to 1300 in the window, with its centre at (1500, 1150). The picture moved to (1200,
    // 1000) spans 1200 to 1700 across and 1000 to 1500 down, and so covers that centre.
    middle.setContainer(&panel);
    middle.setBounds({0, 100, 3000, 300});
    // The caption lies over the whole panel, so the row "as made" would fail if a label counted as
    // a cover.
    caption.setBounds(panel.bounds());
    // The picture waits above the window's top edge, where it hides nothing until a row moves it.
    cover.setBounds({1000, -3000, 500, 500});
    w.setTabOrder({&first, &middle, &last});
    // The first box must have the focus before the middle one, because it is the box the focus
    // returns to when the middle one loses it.
    first.setFocus();
    middle.setFocus();
    row.change(middle, panel, cover);
    EXPECT_EQ(middle.takesFocus(), row.reached);
    EXPECT_EQ(w.focusedControl(), row.reached ? &middle : &first);
    EXPECT_EQ(w.nextInTabOrder(&first, true), row.reached ? &middle : &last);
    EXPECT_EQ(w.nextInTabOrder(&first, false), &last);  // round from the start to the end
    // Asking again after the change checks that setFocus itself refuses a box out of reach, apart
    // from the focus being taken away earlier.
    middle.setFocus();
    EXPECT_EQ(middle.hasFocus(), row.reached);
  }
}

TEST(VirtualClock, TicksInTimeOrderAndOnlyWhileTheWindowIsLoaded) {
  test::Headless h;
  Window w(h.app, "w");
  Timer fast(&w, "fast"), slow(&w, "slow");
  std::vector<std::string> ticks;
  fast.onTick = [&] { ticks.push_back("fast"); };
  slow.onTick = [&] {
    ticks.push_back("slow");
    // The timer changes its own interval while its tick is running; the clock must cope with that,
    // and the slow timer ticks no more in this test.
    slow.setInterval(0);
  };
  h.clock.attach(w);
  fast.setInterval(100);
  slow.setInterval(250);
  h.clock.advance(300);  // the window is not loaded yet
  EXPECT_TRUE(ticks.empty());
  w.show();
  // Set again after the window is loaded, so that the slow timer counts its 250 from here.
  slow.setInterval(250);
  h.clock.advance(300);
  // Within these 300 the fast timer is due at 100, 200 and 300 and the slow one at 250, so the
  // slow tick falls between the second and third fast ones.
  EXPECT_EQ(ticks, (std::vector<std::string>{"fast", "fast", "slow", "fast"}));
}

// Hears what a control tells its peer.
class RecordingPeer : public ControlPeer {
 public:
  void changed(Property what) override { heard.push_back(what); }
  // Kept in the order told, with repeats, so a property told twice for one change shows up as two
  // entries.
  std::vector<Property> heard;
};

// A window with a control of every kind, each with a recording peer attached.
struct EveryKind {
  EveryKind() {
    list.setItems(test::ansiTexts({"a", "b"}));
    // Shown, so that hiding it is a change; the box in sight, so that it takes the focus.
    window.setVisible(true);
    window.setBounds({0, 0, 3000, 3000});
    box.setBounds({0, 0, 1000, 300});
    // The peers are attached after the setup above, so the notices it causes are not recorded.
    for (Control* control : all()) {
      // Each peer is allocated on its own, so the pointer given to the control stays good when the
      // vector grows.
      peers.push_back(std::make_unique<RecordingPeer>());
      control->setPeer(peers.back().get());
    }
  }
  std::vector<Control*> all() {
    std::vector<Control*> controls = window.controls();
    // The window is added because it has a peer to check as well, though it is not one of its own
    // controls.
    controls.push_back(&window);
    return controls;
  }
  // What the peers heard since last asked, by the name of their control.
  std::map<std::string, std::vector<Property>> heard() {
    std::map<std::string, std::vector<Property>> byName;
    for (Control* control : all()) {
      // The cast holds because the constructor gave a RecordingPeer to each control that all()
      // returns. A control added to the window later would need one too before this is called.
      auto& peer = static_cast<RecordingPeer&>(*control->peer());
      // Controls that heard nothing get no entry, so comparing the whole map also shows that no
      // other control was told.
      if (!peer.heard.empty()) byName[control->name()] = peer.heard;
      // Emptied so that the next call reports only what comes after this one.
      peer.heard.clear();
    }
    return byName;
  }

  Application app;
  // The controls below are built on this window, so it must be declared before them, and app
  // before it.
  Window window{app, "window"};
  TextBox box{&window, "box"};
  ListBox list{&window, "list", false};
  Label label{&window, "label"};
  Button button{&window, "button"};
  PictureBox picture{&window, "picture"};
  Timer timer{&window, "timer"};
  MenuItem item{&window, "item"};
  DriveList drives{&window, "drives"};
  DirList folders{&window, "folders"};
  FileList files{&window, "files"};
  // Owns the peers; the controls are given plain pointers to them.
  std::vector<std::unique_ptr<RecordingPeer>> peers;
};

// Makes a change twice: the first time only the changed control's peer hears it, and only
// that property; the second time it hears nothing, unless the change is an action that is
// told every time.
void expectHeardAlone(EveryKind& form, const std::string& control, Property heard, bool heardAgain,
                      const std::function<void()>& make) {
  make();
  // For a new text in the box this is {"box": {Text}}. A second property, a repeated notice or a
  // notice to another control makes the maps differ.
  const std::map<std::string, std::vector<Property>> once{{control, {heard}}};
  EXPECT_EQ(form.heard(), once);
  // The call to heard() above emptied the records, so what is found next comes from this second
  // change alone. For a plain property the value is already set, and the expected map is empty.
  make();
  EXPECT_EQ(form.heard(), heardAgain ? once : decltype(once){});
}

// A change every kind of control takes, and what its peer hears.
struct SharedChange {
  const char* what;
  // A plain function pointer is enough, since the lambdas in the table capture nothing and get the
  // control as their argument.
  void (*make)(Control&);
  Property heard;
  bool heardAgain = false;
};

TEST(ChangeNotices, EveryControlTellsEachSharedPropertyOnItsOwn) {
  // Each value must differ from the one a new form starts with. Otherwise the first change would
  // be no change, and the notice expected from it would be missing.
  const SharedChange changes[] = {
      {"bounds",
       [](Control& c) {
         c.setBounds({15, 30, 45, 60});
       },
       Property::Bounds},
      {"move", [](Control& c) { c.move(75, 90); }, Property::Bounds},
      {"right to left", [](Control& c) { c.setRightToLeft(true); }, Property::ReadingOrder},
      {"hidden", [](Control& c) { c.setVisible(false); }, Property::Visible},
      {"disabled", [](Control& c) { c.setEnabled(false); }, Property::Enabled},
      {"back colour", [](Control& c) { c.setBackColour(Colour::rgb(1, 2, 3)); }, Property::Colours},
      {"fore colour", [](Control& c) { c.setForeColour(Colour::rgb(4, 5, 6)); }, Property::Colours},
      {"transparent", [](Control& c) { c.setTransparent(true); }, Property::Transparent},
      {"font",
       [](Control& c) {
         c.setFont({"Tahoma", 12, true});
       },
       Property::Font},
      {"tooltip", [](Control& c) { c.setToolTip(ansi("تلميح")); }, Property::ToolTip},
      {"alignment", [](Control& c) { c.setAlignment(Alignment::Center); }, Property::Alignment},
      {"brought to front", [](Control& c) { c.bringToFront(); }, Property::Front, true},
  };
  for (const SharedChange& change : changes) {
    // A form made only to count the controls, so that a kind added to EveryKind is tested without
    // touching this loop.
    const size_t kinds = EveryKind().all().size();
    for (size_t i = 0; i < kinds; ++i) {
      // A new form for each pair of change and control, so that nothing set earlier can make the
      // change under test a repeat.
      EveryKind form;
      // The vector from all() is gone after this line, but the control belongs to form, so the
      // reference stays good.
      Control& control = *form.all()[i];
      SCOPED_TRACE(std::string(change.what) + " of " + control.name());
      expectHeardAlone(form, control.name(), change.heard, change.heardAgain,
                       [&] { change.make(control); });
    }
  }
}

// A change of one kind of control, and what its peer hears.
struct KindChange {
  const char* control;  // its name in EveryKind
  const char* what;
  // Takes the whole form, because these setters belong to single kinds and cannot be reached
  // through Control.
  void (*make)(EveryKind&);
  Property heard;
  bool heardAgain = false;
};

TEST(ChangeNotices, EachKindTellsItsOwnPropertiesOnTheirOwn) {
  // Some notices use a property shared with other kinds: a drive or folder path is told as Text, a
  // file list's folder or pattern as Items, and a window's icon as Picture. The plain list tells
  // Selection once for a repeated index, although its onClick is raised each time. Setting the
  // same entries again is told again, while clearing an empty list is not.
  const KindChange changes[] = {
      {"box", "text", [](EveryKind& f) { f.box.setText(ansi("x")); }, Property::Text},
      {"box", "locked", [](EveryKind& f) { f.box.setLocked(true); }, Property::Locked},
      {"box", "maximum length", [](EveryKind& f) { f.box.setMaxLength(5); }, Property::MaxLength},
      {"box", "several lines", [](EveryKind& f) { f.box.setMultiLine(true); }, Property::MultiLine},
      {"box", "scroll bar", [](EveryKind& f) { f.box.setVerticalScrollBar(true); },
       Property::VerticalScrollBar},
      {"box", "masked", [](EveryKind& f) { f.box.setMasked(true); }, Property::Masked},
      {"box", "selects all on focus", [](EveryKind& f) { f.box.setSelectsAllOnFocus(true); },
       Property::SelectsAllOnFocus},
      {"box", "focus", [](EveryKind& f) { f.box.setFocus(); }, Property::Focus, true},
      {"list", "entries", [](EveryKind& f) { f.list.setItems({ansi("c")}); }, Property::Items,
       true},
      {"list", "cleared", [](EveryKind& f) { f.list.clear(); }, Property::Items},
      {"list", "selection", [](EveryKind& f) { f.list.setSelectedIndex(1); }, Property::Selection},
      {"label", "caption", [](EveryKind& f) { f.label.setCaption(ansi("x")); }, Property::Text},
      {"label", "auto-size", [](EveryKind& f) { f.label.setAutoSize(true); }, Property::AutoSize},
      {"button", "caption", [](EveryKind& f) { f.button.setCaption(ansi("x")); }, Property::Text},
      {"picture", "picture",
       [](EveryKind& f) {
         f.picture.setPicture({"p", 2, 3});
       },
       Property::Picture},
      {"picture", "border", [](EveryKind& f) { f.picture.setBorder(false); }, Property::Border},
      {"picture", "auto-size", [](EveryKind& f) { f.picture.setAutoSize(true); },
       Property::AutoSize},
      // Setting the interval starts the count again, so it is told every time.
      {"timer", "interval", [](EveryKind& f) { f.timer.setInterval(100); }, Property::Interval,
       true},
      {"item", "caption", [](EveryKind& f) { f.item.setCaption(ansi("x")); }, Property::Text},
      {"item", "shortcut",
       [](EveryKind& f) {
         f.item.setShortcut({'S', true, false});
       },
       Property::Shortcut},
      {"item", "separator", [](EveryKind& f) { f.item.setSeparator(true); }, Property::Separator},
      {"drives", "drive", [](EveryKind& f) { f.drives.setDrive(ansi("/media")); }, Property::Text},
      {"folders", "path", [](EveryKind& f) { f.folders.setPath(ansi("/")); }, Property::Text},
      // A file list reads its folder again each time.
      {"files", "folder", [](EveryKind& f) { f.files.setPath(ansi("/")); }, Property::Items, true},
      {"files", "pattern", [](EveryKind& f) { f.files.setPattern("*.hat"); }, Property::Items,
       true},
      {"files", "selection", [](EveryKind& f) { f.files.setSelectedIndex(-1); },
       Property::Selection, true},
      {"window", "caption", [](EveryKind& f) { f.window.setCaption(ansi("x")); }, Property::Text},
      {"window", "icon",
       [](EveryKind& f) {
         f.window.setIcon({"icon", 48, 48});
       },
       Property::Picture},
      {"window", "border style",
       [](EveryKind& f) { f.window.setBorderStyle(BorderStyle::FixedDialog); },
       Property::BorderStyle},
      {"window", "minimise box", [](EveryKind& f) { f.window.setMinimiseBox(false); },
       Property::MinimiseBox},
      {"window", "task bar", [](EveryKind& f) { f.window.setShowInTaskbar(false); },
       Property::ShowInTaskbar},
      {"window", "on top", [](EveryKind& f) { f.window.setTopMost(true); }, Property::TopMost},
      {"window", "minimised", [](EveryKind& f) { f.window.setState(WindowState::Minimised); },
       Property::State},
      // Each picture drawn joins the image.
      {"window", "image",
       [](EveryKind& f) {
         f.window.drawPicture({"p", 2, 3}, 0, 0);
       },
       Property::Image, true},
  };
  for (const KindChange& change : changes) {
    SCOPED_TRACE(std::string(change.what) + " of " + change.control);
    EveryKind form;
    // The name in the row is compared with the control's own name, so it must be spelled as in
    // EveryKind or the row fails.
    expectHeardAlone(form, change.control, change.heard, change.heardAgain,
                     [&] { change.make(form); });
  }
}

// One Arabic letter takes two bytes in UTF-8 and one in Windows-1256, so "محمد" goes from eight
// bytes to four. The code page holds "é" but not "É", which is why one is converted and the other
// refused. The last refused sequence encodes D800, half of a surrogate pair and no character by
// itself.
TEST(AnsiText, ConvertsWindows1256BothWaysAndRefusesWhatItCannotHold) {
  const struct {
    const char* utf8;
    // In the row for "§5" the literal is split because a hex escape takes in all the hex digits
    // that follow: unsplit, the 5 would become part of the escape.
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
    EXPECT_EQ(fromUtf8(c.utf8), AnsiText::fromBytes(c.bytes)) << c.utf8;
    // The way back must give the same UTF-8 bytes, so each row is checked in both directions.
    EXPECT_EQ(toUtf8(AnsiView::fromBytes(c.bytes)), c.utf8);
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
