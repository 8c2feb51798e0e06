#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "tests/support/failing_file_host.h"
#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

// In file order; the name list shows them as أحمد, bernard, Zoé.
const std::vector<Card> kFile = {card("Zoé", "z¶¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶"),
                                 card("bernard", "b¶¶¶¶¶¶¶¶¶")};
const Card kNew = card("كريم", "k¶0661¶¶¶¶¶¶¶¶");
const std::vector<std::string> kNewTyped = {"كريم", "k", "0661", "", "", "", "", "", "", ""};

// Every listed name shows its own card: the first body field is the card's own.
void expectEachNameShowsItsCard(Session& s, const std::vector<Card>& cards) {
  for (const Card& card : cards) {
    s.select(indexOf(s, toUtf8(card.name())));
    EXPECT_EQ(s.form->Text1.text(), card.name());
    EXPECT_EQ(s.form->Text2.text(), card[CardText::Info]);
  }
}

// The password, Ctrl+N and the new card typed: what comes before its save.
void typeNewCard(Session& s) {
  s.enterPassword();
  s.form->newfiche.trigger();
  s.typeCard(kNewTyped);
}

using CardList = CardWindowTest;

TEST_F(CardList, AddedCardIsTheLastPairOfTheFile) {
  startOn(kFile);
  typeNewCard(*this);
  form->saving.trigger();

  std::vector<Card> saved = kFile;
  saved.push_back(kNew);
  EXPECT_EQ(readBytes(programFolder() + "amis.hat"), cardFileBytes(saved));
  EXPECT_EQ(counter(), " عددالبطاقات : 4");
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "كريم", "bernard", "Zoé"}));
  EXPECT_FALSE(editing());
  EXPECT_TRUE(form->Text1.locked());
  EXPECT_TRUE(form->Text2.locked());
  EXPECT_FALSE(form->Timetemp.running());
  expectEachNameShowsItsCard(*this, saved);
}

// Ctrl+F12 after the password, answered Yes.
void deleteCurrentCard(Session& s) {
  s.enterPassword();
  s.h.messages.expect(deleteQuestion(s), MessageAnswer::Yes);
  s.form->killer.trigger();
}

TEST(CardListRemoval, KeepsEveryOtherBodyWithItsTitle) {
  for (size_t removed = 0; removed < kFile.size(); ++removed) {
    SCOPED_TRACE(toUtf8(kFile[removed].name()));
    Session s;
    s.startOn(kFile);
    std::vector<Card> left = kFile;
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(removed));

    s.select(indexOf(s, toUtf8(kFile[removed].name())));
    deleteCurrentCard(s);
    EXPECT_EQ(indexOf(s, toUtf8(kFile[removed].name())), -1);
    EXPECT_EQ(readBytes(s.programFolder() + "amis.hat"), cardFileBytes(left));
    expectEachNameShowsItsCard(s, left);
  }
}

TEST_F(CardList, RemovingWithNoNameSelectedChangesNothing) {
  startOn(kFile);
  type(form->finder, "#");  // a search that matches no name leaves none selected
  deleteCurrentCard(*this);
  EXPECT_EQ(form->List2.count(), 3);
  EXPECT_EQ(readBytes(programFolder() + "amis.hat"), cardFileBytes(kFile));
  expectEachNameShowsItsCard(*this, kFile);
}

// Only the blank entry of a missing card file is taken away when selected: names of one
// or two characters are cards like any other.
TEST_F(CardList, ShortNamesStayListedAndSaved) {
  const std::vector<Card> shortNames = {card("x", "x1¶¶¶¶¶¶¶¶¶"), card("ab", "ab1¶¶¶¶¶¶¶¶¶")};
  startOn(shortNames);
  EXPECT_EQ(names(), (std::vector<std::string>{"ab", "x"}));
  EXPECT_EQ(toUtf8(form->Text2.text()), "ab1");
  expectEachNameShowsItsCard(*this, shortNames);
  EXPECT_EQ(names(), (std::vector<std::string>{"ab", "x"}));
  typeNewCard(*this);
  form->saving.trigger();
  EXPECT_EQ(readBytes(programFolder() + "amis.hat"),
            cardFileBytes({shortNames[0], shortNames[1], kNew}));
}

// A stored card without a name (a hand-made file) is not the blank entry of a missing file:
// it is listed, and its empty line makes the file one that is not written over.
TEST_F(CardList, AStoredCardWithoutANameIsListed) {
  const std::vector<Card> cards = {card("ab", "ab1¶¶¶¶¶¶¶¶¶"), card("", "e1¶¶¶¶¶¶¶¶¶")};
  const std::string file = programFolder() + "amis.hat";
  h.messages.expect({ansi("ملف البطاقات هذا تالف، فيُعرض كما هو ولا يُحفظ فيه شيء :") + kCrLf +
                         ansi(file) + kCrLf + ansi("السطر 3 (اسم البطاقة 2) : ليس نصاً مرمَّزاً"),
                     MessageButtons::Ok, MessageIcon::Critical, kCaption},
                    MessageAnswer::Ok);
  startOn(cards);
  EXPECT_EQ(names(), (std::vector<std::string>{"", "ab"}));
  EXPECT_EQ(toUtf8(form->Text2.text()), "e1");
}

// The folder of the loaded card file goes away: the save says that the folder is gone and
// nothing was saved, the old file (moved aside by the user) is as it was, and the card typed
// stays in the fields to be saved again.
TEST(CardFileSave, FailureKeepsTheOldFileAndSaysWhy) {
  struct Row {
    const char* what;
    bool fileInItsPlace;
    std::string reason;
  };
  for (const Row& row :
       {Row{"folder removed", false, "لا يوجد ملف أو مجلد بهذا الاسم"},
        Row{"folder replaced by a file", true, "رسالة النظام : Not a directory"}}) {
    SCOPED_TRACE(row.what);
    Session s;
    const std::string folder = s.home.root() + "/cartes";
    std::filesystem::create_directories(folder);
    s.startOn(kFile, folder + "/");
    std::filesystem::rename(folder, folder + ".ancien");
    if (row.fileInItsPlace) writeBytes(folder, "x");

    typeNewCard(s);
    s.h.messages.expect(saveFailure(kFolderGone, folder, row.reason), MessageAnswer::Ok);
    s.form->saving.trigger();
    EXPECT_EQ(readBytes(folder + ".ancien/amis.hat"), cardFileBytes(kFile));
    EXPECT_TRUE(s.editing());
    EXPECT_EQ(s.shownAsCard(), kNew);
    EXPECT_EQ(s.counter(), " عـدد المسجلـين : 3");
    if (row.fileInItsPlace) {
      EXPECT_EQ(readBytes(folder), "x");
    }
  }
}

// A first save that fails has no old file to keep: it says only that the card was not saved,
// and no file is left behind.
TEST(CardFileSave, FirstSaveThatFailsSaysTheCardWasNotSaved) {
  Session s;
  s.start(s.programFolder() + "\r\nneuf.hat\r\n");
  s.h.clock.advance(500);
  typeNewCard(s);
  s.h.messages.expect(saveFailure(kCardNotSaved, s.programFolder() + "neuf.hat",
                                  "رسالة النظام : Input/output error"),
                      MessageAnswer::Ok);
  FailingFileHost host(FileStep::Rename, 1, EIO);
  {
    const FileHostScope scope(host);
    s.form->saving.trigger();
  }
  EXPECT_TRUE(host.struck());
  EXPECT_FALSE(fileExists(s.programFolder() + "neuf.hat"));
  EXPECT_TRUE(s.editing());
  EXPECT_EQ(s.shownAsCard(), kNew);
}

// Something that is not a readable file stands where the card file should be: the start
// says so, the file loads as the blank entry and is never written over.
TEST(UnreadableCardFile, IsNamedAtStartAndNeverWrittenOver) {
  struct Row {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string reason;
  };
  const Row rows[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       kNotARegularFile},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       kNotARegularFile},
      {"a link to nothing",
       [](const std::string& p) { std::filesystem::create_symlink(p + ".gone", p); },
       kDanglingLink},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    const std::string path = s.programFolder() + "amis.hat";
    row.make(path);
    s.h.messages.expect({ansi("تعذرت قراءة ملف البطاقات، فلا يُعرض منه شيء ولا يُكتب فوقه شيء :") +
                             kCrLf + ansi(path) + kCrLf + ansi(row.reason),
                         MessageButtons::Ok, MessageIcon::Critical, kCaption},
                        MessageAnswer::Ok);
    s.start(s.programFolder() + "\r\namis.hat\r\n");
    s.h.clock.advance(500);
    EXPECT_EQ(s.form->List2.count(), 0);
    EXPECT_EQ(s.counter(), " عـدد المسجلـين : 0");

    typeNewCard(s);
    s.h.messages.expect(saveFailure(kCardNotSaved, path, row.reason), MessageAnswer::Ok);
    s.form->saving.trigger();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.home.programFolder()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

}  // namespace
}  // namespace vardelo::test

namespace vardelo::test {
namespace {

// n cards named n00000, n00001, ... with a one-field body.
std::vector<Card> numberedCards(size_t n) {
  std::vector<Card> cards;
  cards.reserve(n);
  char name[16];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "n%05zu", i);
    cards.push_back(card(name, "x¶¶¶¶¶¶¶¶¶"));
  }
  return cards;
}

// A card file that could not be opened whole is shown as far as it can be and never
// written nor deleted: past 32,767 cards the window could not place them all; names that
// do not decode were made with another key; lines that are no card file's are not shown;
// a damaged file names its lines at fault. Delete, save and save changes each refuse (a
// name of another key shows in the codec's wrapper, which a save refuses first).
TEST(RefusedCardFile, IsNeitherWrittenNorDeleted) {
  const std::string good = cardFileBytes(kFile);
  const std::string otherKey =
      (codeur(ansi("autre"), ansi("Karim")) + kCrLf + codeur(ansi("autre"), ansi("k1¶")) + kCrLf)
          .bytes();
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<std::string> openingLines;  // UTF-8, after which the file's path comes second
    std::string reason;                     // why a save is refused
    int listed;
    bool otherKey;
  };
  const Row rows[] = {
      {"more than the most cards",
       cardFileBytes(numberedCards(kMostCards + 1)),
       {"يحتوي ملف البطاقات على أكثر من 32767 بطاقة، ولا يستطيع البرنامج فتحه ولا الحفظ فيه :"},
       "يحتوي الملف على أكثر من 32767 بطاقة",
       0,
       false},
      {"made with another key",
       otherKey + otherKey.substr(0, otherKey.size() - 5),
       {},
       "لا تُقرأ أسماء بطاقاته بمفتاح الترميز المضبوط في الإعدادات",
       2,
       true},
      {"not a card file",
       "root:x:0:0:root:/root:/bin/bash\n" + good,
       {"ليس هذا الملف ملف بطاقات، فلا يُعرض منه شيء ولا يُكتب فوقه شيء :",
        "سطره الأول ليس نصاً مرمَّزاً كأسطر ملفات البطاقات"},
       "سطره الأول ليس نصاً مرمَّزاً كأسطر ملفات البطاقات",
       0,
       false},
      {"damaged: a line of another key, a line removed, the last cut short",
       good.substr(0, good.find('\n') + 1) + otherKey.substr(otherKey.find('\n') + 1) +
           good.substr(good.find('\n') + 1, good.size() - good.find('\n') - 4),
       {"ملف البطاقات هذا تالف، فيُعرض كما هو ولا يُحفظ فيه شيء :",
        "السطر 2 (بيانات البطاقة 1) : لا يُفك ترميزه بمفتاح الترميز المضبوط في الإعدادات",
        "السطر 3 (اسم البطاقة 2) : اسم في مكان البيانات أو بيانات في مكان الاسم، فقد نقص قبله سطر "
        "أو زاد سطر",
        "السطر 7 (اسم البطاقة 4) : مقطوع، ينتهي الملف في وسطه",
        "السطر 7 (اسم البطاقة 4) : ينتهي الملف بعده بلا بيانات، فلا تتزاوج أسطره"},
       "فيه أسطر مقطوعة أو لا تُقرأ، فهو تالف",
       4,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    const std::string file = s.programFolder() + "amis.hat";
    writeBytes(file, row.bytes);
    AnsiText opening;
    for (size_t line = 0; line < row.openingLines.size(); ++line)
      opening +=
          ansi(row.openingLines[line]) + kCrLf + (line == 0 ? ansi(file) + kCrLf : AnsiText());
    if (!opening.empty()) opening.resize(opening.size() - 2);
    s.h.messages.expect(row.otherKey ? otherKeyBox(s)
                                     : ScriptedMessages::Box{opening, MessageButtons::Ok,
                                                             MessageIcon::Critical, kCaption},
                        MessageAnswer::Ok);
    s.start(s.programFolder() + "\r\namis.hat\r\n");
    s.h.clock.advance(500);
    EXPECT_EQ(s.form->List2.count(), row.listed);
    s.enterPassword();

    s.h.messages.expect(deleteQuestion(s), MessageAnswer::Yes);
    s.h.messages.expect(saveFailure(kOldFileKept, file, row.reason), MessageAnswer::Ok);
    s.form->killer.trigger();
    EXPECT_EQ(readBytes(file), row.bytes);

    if (row.listed > 0 && !row.otherKey) {  // a card is shown, to be modified
      s.form->modify.trigger();
      s.h.messages.expect(saveFailure(kOldFileKept, file, row.reason), MessageAnswer::Ok);
      s.form->savemod.trigger();
      EXPECT_EQ(readBytes(file), row.bytes);
      s.h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
      s.form->undo.trigger();
    }

    s.form->newfiche.trigger();
    s.type(s.form->Text1, "كريم");
    s.h.messages.expect(saveFailure(kOldFileKept, file, row.reason), MessageAnswer::Ok);
    s.form->saving.trigger();
    EXPECT_EQ(readBytes(file), row.bytes);
    EXPECT_TRUE(s.editing());
  }
}

// A full list takes no new card; its cards can still be modified.
TEST_F(CardList, FullListRefusesANewCardButTakesChanges) {
  startOn(numberedCards(kMostCards));
  enterPassword();
  form->newfiche.trigger();
  type(form->Text1, "كريم");
  h.messages.expect(
      {ansi("بلغ ملف البطاقات أقصى عدد من البطاقات (32767)، ولا يمكن إضافة بطاقة أخرى إليه"),
       MessageButtons::Ok, MessageIcon::Critical, kCaption},
      MessageAnswer::Ok);
  form->saving.trigger();
  EXPECT_TRUE(editing());
  EXPECT_EQ(form->List2.count(), static_cast<int>(kMostCards));

  h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
  form->undo.trigger();
  form->modify.trigger();
  type(form->Text3, "0661");
  form->savemod.trigger();
  EXPECT_FALSE(editing());
  EXPECT_EQ(storedCards().size(), kMostCards);
  EXPECT_EQ(storedCards().back(), card("n00000", "x¶0661¶¶¶¶¶¶¶¶"));
}

}  // namespace
}  // namespace vardelo::test
