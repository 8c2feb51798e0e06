#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

const Colour kStartColour = Colour::rgb(255, 243, 115);
const Colour kHighlight = Colour::rgb(255, 159, 255);
const Colour kAfterHighlight = Colour::rgb(195, 255, 71);

const Card kAhmed =
    card("أحمد",
         "Ligne 1\r\nLigne 2¶0550 12 34 56¶021 23 45 67¶¶021 23 45 68¶ahmed@exemple.dz¶¶"
         "www.exemple.dz¶12 rue des Oliviers\r\nAlger¶");
const std::vector<std::string> kAhmedShown{"أحمد",
                                           "Ligne 1\r\nLigne 2",
                                           "0550 12 34 56",
                                           "021 23 45 67",
                                           "",
                                           "021 23 45 68",
                                           "ahmed@exemple.dz",
                                           "",
                                           "www.exemple.dz",
                                           "12 rue des Oliviers\r\nAlger"};

using StartUp = CardWindowTest;

TEST_F(StartUp, SplashThenSortedNamesAndTheFirstCard) {
  startOn({card("Zoé", "z1¶z2¶z3¶z4¶z5¶z6¶z7¶z8¶z9¶"), card("سمير", "قديم¶¶¶¶¶¶¶¶¶"),
           card("bernard", "b1¶b2¶b3¶b4¶b5¶b6¶b7¶b8¶b9¶"), kAhmed,
           card("سمير", "جديد¶0661¶¶¶¶¶¶¶¶")});

  EXPECT_FALSE(about().loaded());
  EXPECT_TRUE(form->visible());
  EXPECT_EQ(h.app.activeWindow(), form.get());
  // Arabic names first, as an Arabic reader orders them; letter case does not count.
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "سمير", "سمير", "bernard", "Zoé"}));
  EXPECT_EQ(shownCard(), kAhmedShown);
  EXPECT_EQ(counter(), " عـدد المسجلـين : 5");
  EXPECT_EQ(toUtf8(form->nbrecaract.caption()), "  109 : حجم البطاقـة");
  EXPECT_EQ(toUtf8(form->filename.caption()), "amis.hat");
  EXPECT_EQ(toUtf8(form->Labgnd.caption()), "amis.hat");
  EXPECT_EQ(h.keyboard.focusedAtEachStroke(), (std::vector<std::string>{"Text1", "Text2"}));
  EXPECT_TRUE(form->Text2.hasFocus());

  EXPECT_EQ(form->Text1.backColour(), kHighlight);
  h.clock.advance(499);
  EXPECT_EQ(form->Text1.backColour(), kHighlight);
  h.clock.advance(1);
  EXPECT_EQ(form->Text1.backColour(), kAfterHighlight);

  // Two cards of one name: either entry shows the one that stands later in the file.
  for (int entry : {1, 2}) {
    select(entry);
    EXPECT_EQ(toUtf8(form->Text2.text()), "جديد") << entry;
    EXPECT_EQ(toUtf8(form->Text3.text()), "0661") << entry;
  }
  EXPECT_EQ(form->List2.count(), 5);
}

TEST_F(StartUp, BeforeTheSplashEndsNothingIsLoaded) {
  writeBytes(programFolder() + "amis.hat", cardFileBytes({kAhmed}));
  start(programFolder() + "\r\namis.hat\r\n");

  EXPECT_TRUE(about().visible());
  EXPECT_TRUE(about().topMost());
  EXPECT_FALSE(form->visible());
  EXPECT_EQ(form->List2.count(), 0);
  EXPECT_EQ(shownCard(), std::vector<std::string>(10));
  EXPECT_EQ(toUtf8(form->road.caption()), programFolder());
  EXPECT_EQ(form->Text1.backColour(), kStartColour);
  for (const Timer* timer : {&form->countme, &form->Timecolor, &form->Timetemp})
    EXPECT_FALSE(timer->running()) << timer->name();
}

// Whichever way the splash ends, the card file is read once: cards removed from the disk
// afterwards stay listed.
TEST(StartUpSplash, ClickOnTheSplashLoadsTheCardFileOnce) {
  const std::vector<std::pair<const char*, std::function<void(AboutWindow&)>>> clicks = {
      {"background", [](AboutWindow& w) { w.userClicked(); }},
      {"picture", [](AboutWindow& w) { w.Image1.userClicked(); }},
  };
  for (const auto& [where, click] : clicks) {
    SCOPED_TRACE(where);
    Session s;
    const std::string cardFile = s.programFolder() + "amis.hat";
    writeBytes(cardFile, cardFileBytes({kAhmed, card("bernard", "¶¶¶¶¶¶¶¶¶")}));
    s.start(s.programFolder() + "\r\namis.hat\r\n");

    s.h.clock.advance(200);
    click(s.about());
    EXPECT_FALSE(s.about().loaded());
    EXPECT_TRUE(s.form->visible());
    EXPECT_EQ(s.names(), (std::vector<std::string>{"أحمد", "bernard"}));
    std::filesystem::remove(cardFile);
    s.h.clock.advance(2000);
    EXPECT_EQ(s.names(), (std::vector<std::string>{"أحمد", "bernard"}));
    EXPECT_EQ(s.shownCard(), kAhmedShown);
    EXPECT_EQ(s.h.keyboard.focusedAtEachStroke(), (std::vector<std::string>{"Text1", "Text2"}));
  }
}

// The card file is read while the splash shows; when it changes before the splash ends,
// what the window shows is the file as it then is.
TEST(StartUpSplash, ACardFileChangedWhileTheSplashShowsIsReadAgain) {
  const Card kBernard = card("bernard", "b1¶¶¶¶¶¶¶¶¶");
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> changes = {
      {"replaced",
       [&](const std::string& file) {
         ASSERT_TRUE(writeCardFile(ansi(file), std::vector<AnsiText>{kBernard.encoded(kKey).title},
                                   std::vector<AnsiText>{kBernard.encoded(kKey).body})
                         .ok());
       }},
      {"written over",
       [&](const std::string& file) {
         writeBytes(file, cardFileBytes({kBernard, card("Zoé", "¶¶¶¶¶¶¶¶¶")}));
       }},
      {"removed", [](const std::string& file) { std::filesystem::remove(file); }},
  };
  const std::map<std::string, std::vector<std::string>> listed = {
      {"replaced", {"bernard"}}, {"written over", {"bernard", "Zoé"}}, {"removed", {}}};
  for (const auto& [how, change] : changes) {
    SCOPED_TRACE(how);
    Session s;
    const std::string cardFile = s.programFolder() + "amis.hat";
    writeBytes(cardFile, cardFileBytes({kAhmed}));
    s.start(s.programFolder() + "\r\namis.hat\r\n");
    // Long enough for the read of a card of one file to be over: what it read is then old.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    change(cardFile);
    s.h.clock.advance(500);
    EXPECT_EQ(s.names(), listed.at(how));
  }
}

// A card that is not an encoded text of this program's key is listed, and shown, as it is
// stored, and the start says which lines are at fault: the file is then shown but never
// written (the editing tests show that).
TEST(StartUpCardFile, UndecodableTitleIsListedAsStored) {
  struct Row {
    const char* what;
    AnsiText title;
    AnsiText body;
    std::string shownText2;
    std::string fault;
  };
  const std::vector<Row> rows = {
      {"plain text", ansi("carte brute"), ansi("r1¶r2¶r3¶r4¶r5¶r6¶r7¶r8¶r9¶"), "r1",
       "ليس نصاً مرمَّزاً"},
      {"another key", codeur(ansi("autre"), ansi("Karim")), codeur(ansi("autre"), ansi("k1")), "",
       "لا يُفك ترميزه بمفتاح الترميز المضبوط في الإعدادات"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    const std::string file = s.programFolder() + "amis.hat";
    writeBytes(file, cardFileBytes({kAhmed}) + (row.title + kCrLf + row.body + kCrLf).bytes());
    s.h.messages.expect({ansi("ملف البطاقات هذا تالف، فيُعرض كما هو ولا يُحفظ فيه شيء :") + kCrLf +
                             ansi(file) + kCrLf + ansi("السطر 3 (اسم البطاقة 2) : " + row.fault) +
                             kCrLf + ansi("السطر 4 (بيانات البطاقة 2) : " + row.fault),
                         MessageButtons::Ok, MessageIcon::Critical, kCaption},
                        MessageAnswer::Ok);
    s.start(s.programFolder() + "\r\namis.hat\r\n");
    s.h.clock.advance(500);

    ASSERT_EQ(s.form->List2.count(), 2);
    const int stored = s.form->List2.item(0) == row.title ? 0 : 1;
    EXPECT_EQ(s.form->List2.item(stored), row.title);
    s.select(stored);
    EXPECT_EQ(s.form->Text1.text(), row.title);
    if (!row.shownText2.empty()) {
      EXPECT_EQ(toUtf8(s.form->Text2.text()), row.shownText2);
    }
  }
}

// What the program starts on when the settings or the card file are missing or odd, and
// what its closing writes for the next start.
TEST(StartUpCardFile, FirstRunAndMissingFiles) {
  struct Row {
    const char* what;
    std::optional<std::string> settings;  // "{program}" stands for the program folder
    std::optional<std::string> cardFile;  // in the data folder, named by the settings
    std::string dataFolder;
    std::string fileName;
    int cards;
    bool shownCard;  // whether a name was selected, which highlights the name field
    std::string settingsAfterClose;
  };
  const std::vector<Row> rows = {
      {"no settings file", std::nullopt, std::nullopt, "{program}", "contacts.hat", 0, false,
       "{program}\r\ncontacts.hat\r\n"},
      {"empty first line", "\r\nautres.hat\r\n", std::nullopt, "{program}", "autres.hat", 0, false,
       "{program}\r\nautres.hat\r\n"},
      {"card file missing", "{program}\r\nabsent.hat\r\n", std::nullopt, "{program}", "absent.hat",
       0, false, "{program}\r\nabsent.hat\r\n"},
      {"zero-byte card file", "{program}\r\nvide.hat\r\n", "", "{program}", "vide.hat", 0, false,
       "{program}\r\nvide.hat\r\n"},
      {"commas in the folder and the name", "{program}a,b/\r\nx,y.hat\r\n", cardFileBytes({kAhmed}),
       "{program}a,b/", "x,y.hat", 1, true, "{program}a,b/\r\nx,y.hat\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    const auto placed = [&](std::string text) {
      for (size_t at; (at = text.find("{program}")) != std::string::npos;)
        text.replace(at, 9, s.programFolder());
      return text;
    };
    if (row.cardFile) {
      std::filesystem::create_directories(placed(row.dataFolder));
      writeBytes(placed(row.dataFolder) + row.fileName, *row.cardFile);
    }
    s.start(row.settings ? std::optional(placed(*row.settings)) : std::nullopt);
    s.h.clock.advance(500);

    EXPECT_EQ(toUtf8(s.form->road.caption()), placed(row.dataFolder));
    EXPECT_EQ(toUtf8(s.form->filename.caption()), row.fileName);
    EXPECT_EQ(s.form->List2.count(), row.cards);
    EXPECT_EQ(s.counter(), " عـدد المسجلـين : " + std::to_string(row.cards));
    EXPECT_EQ(s.form->Text1.backColour(), row.shownCard ? kHighlight : kStartColour);

    s.form->close();
    EXPECT_TRUE(s.h.app.ended());
    EXPECT_EQ(readBytes(s.settingsPath()), placed(row.settingsAfterClose));
    // Nothing is written for a card file that was missing: it comes with its first card.
    EXPECT_EQ(fileExists(placed(row.dataFolder) + row.fileName), row.cardFile.has_value());
  }
}

// On the first run in a new home neither of the program's folders is there yet: the first
// card is saved all the same, and the next start opens its file.
TEST(StartUpCardFile, FirstRunInANewHomeSavesItsFirstCard) {
  Session s;
  std::filesystem::remove_all(s.home.root() + "/config");
  std::filesystem::remove_all(s.home.root() + "/data");
  s.start(std::nullopt);
  s.h.clock.advance(500);
  s.enterPassword();
  s.form->newfiche.trigger();
  s.type(s.form->Text1, "كريم");
  s.form->saving.trigger();
  EXPECT_EQ(s.storedCards("contacts.hat"), (std::vector<Card>{card("كريم", "¶¶¶¶¶¶¶¶¶")}));
  s.form->close();
  EXPECT_EQ(readBytes(s.settingsPath()), s.programFolder() + "\r\ncontacts.hat\r\n");
}

// The background tile goes over the whole screen extent, column after column, the bounds
// included.
TEST(StartUpLayout, BackgroundTilesCoverTheScreen) {
  struct Row {
    const char* what;
    int screenWidth, screenHeight;  // twips
    int columns, rows;
  };
  const int tileWidth = 155 * kTwipsPerPixel, tileHeight = 134 * kTwipsPerPixel;
  for (const Row& row : std::vector<Row>{
           {"1024 x 768 pixels", 1024 * kTwipsPerPixel, 768 * kTwipsPerPixel, 7, 6},
           {"exact multiples of the tile", 4 * tileWidth, 2 * tileHeight, 5, 3},
       }) {
    SCOPED_TRACE(row.what);
    Session s;
    s.h.screen.width = row.screenWidth;
    s.h.screen.height = row.screenHeight;
    s.start(std::nullopt);

    std::vector<DrawnPicture> expected;
    for (int column = 0; column < row.columns; ++column)
      for (int line = 0; line < row.rows; ++line)
        expected.push_back({{"tile", 155, 134}, column * tileWidth, line * tileHeight});
    EXPECT_EQ(s.form->image(), expected);
  }
}

// Both windows are centred with a third of the free height above; the free room is divided
// in whole numbers towards zero, also when the screen is smaller than the window.
TEST(StartUpLayout, WindowsAreCentredOnTheScreen) {
  struct Row {
    const char* what;
    int screenWidth, screenHeight;
    Bounds cardWindow, aboutWindow;
  };
  for (const Row& row : std::vector<Row>{
           {"1024 x 768 pixels", 15360, 11520, {3465, 1845, 8430, 5985}, {4890, 2790, 5580, 3150}},
           {"smaller than both", 5573, 3143, {-1428, -947, 8430, 5985}, {-3, -2, 5580, 3150}},
       }) {
    SCOPED_TRACE(row.what);
    Session s;
    s.h.screen.width = row.screenWidth;
    s.h.screen.height = row.screenHeight;
    s.start(std::nullopt);
    EXPECT_EQ(s.form->bounds(), row.cardWindow);
    EXPECT_EQ(s.about().bounds(), row.aboutWindow);
  }
}

// The window manager tells the frame's size only once a window is on screen: the outer
// frame is then centred by the same rule.
TEST(StartUpLayout, WindowsAreCentredAgainOnTheFrameTheyGet) {
  Session s;
  s.start(std::nullopt);
  s.about().setFrameSize(30, 330);  // 2 pixels across, a title bar of 22 down
  EXPECT_EQ(s.about().bounds(),
            (Bounds{(15360 - 5580 - 30) / 2, (11520 - 3150 - 330) / 3, 5580, 3150}));
  s.h.clock.advance(500);
  s.form->setFrameSize(30, 645);
  EXPECT_EQ(s.form->bounds(),
            (Bounds{(15360 - 8430 - 30) / 2, (11520 - 5985 - 645) / 3, 8430, 5985}));
}

}  // namespace
}  // namespace vardelo::test
