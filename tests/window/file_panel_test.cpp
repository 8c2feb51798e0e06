#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <functional>

#include "system/file_system.h"
#include "tests/support/ansi_texts.h"
#include "tests/support/failing_file_host.h"
#include "tests/window/card_window_fixture.h"
#include "tests/window/unwritable_folder.h"

namespace vardelo::test {
namespace {

// In the data folder, amis.hat; in the folder "autres" beside it, b.hat and a text file.
const std::vector<Card> kFriends = {card("Zoé", "z¶¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶")};
const std::vector<Card> kOthers = {card("يوسف", "y¶0550¶¶¶¶¶¶¶¶"), card("Hélène", "h¶¶¶¶¶¶¶¶¶")};

const AnsiText kNewFilePrompt = ansi("                 يرجى كتابة اسم الملف الجديد") + kCrLf +
                                ansi("* /: \\?  لا تستخدم الحروف الممنوعة ضمن ويندوز مثل");
const ScriptedMessages::Box kFirstCardOfNewFile{ansi("هذه هي البطاقة الأولى من الملف الجديد "),
                                                MessageButtons::Ok, MessageIcon::Information,
                                                ansi("ملف جديد")};
const ScriptedMessages::Box kBackupQuestion{ansi("إنشاء نسخة احتياطية للملف النشط"),
                                            MessageButtons::YesNo, MessageIcon::Question, kCaption};

const Colour kSilver = Colour::rgb(192, 192, 192);
const Colour kGreen = Colour::rgb(100, 205, 71);

class FilePanel : public CardWindowTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(others());
    writeBytes(others() + "/b.hat", cardFileBytes(kOthers));
    writeBytes(others() + "/notes.txt", "x");
    startOn(kFriends);
  }
  std::string dataFolder() const { return home.programFolder(); }  // as the folder list has it
  std::string others() const { return home.root() + "/autres"; }
  std::string cardFile() const { return programFolder() + "amis.hat"; }
  Bounds panel() const { return form->Picture1.bounds(); }
  // What the panel shows of a file of this many bytes, clicked in the folder of b.hat.
  std::string sizeShownFor(std::uintmax_t bytes) {
    const std::string file = others() + "/taille.hat";
    writeBytes(file, "");
    std::filesystem::resize_file(file, bytes);  // sparse: takes no room
    form->File1.refresh();
    form->File1.setSelectedIndex(1);
    EXPECT_EQ(toUtf8(form->File1.selectedFile()), "taille.hat");
    return toUtf8(form->filesize.caption());
  }
  // Creates a new card file by the menu, answering the name box with answer.
  void newFile(const std::string& answer) {
    h.input.expect(ansi(answer));
    form->newfile.trigger();
  }
};

TEST_F(FilePanel, OpensInViewAtTheDataFolder) {
  EXPECT_EQ(panel(), (Bounds{9855, 585, 5190, 5475}));
  EXPECT_EQ(form->Picture1.backColour(), kSilver);
  EXPECT_EQ(toUtf8(files::currentFolder()), dataFolder());  // the current folder follows the list

  form->openfile.trigger();
  EXPECT_EQ(panel(), (Bounds{80, 445, 5190, 5475}));
  EXPECT_EQ(form->Picture1.backColour(), kGreen);
  EXPECT_EQ(toUtf8(form->Dir1.path()), dataFolder());
  EXPECT_EQ(form->File1.files(), test::ansiTexts({"amis.hat"}));
  EXPECT_EQ(toUtf8(form->filesize.caption()), "");

  // Opened again while in view: back at the data folder, the size emptied.
  form->File1.setSelectedIndex(0);
  EXPECT_NE(toUtf8(form->filesize.caption()), "");
  form->Dir1.setPath(ansi(others()));
  form->openfile.trigger();
  EXPECT_EQ(panel(), (Bounds{80, 445, 5190, 5475}));
  EXPECT_EQ(toUtf8(form->Dir1.path()), dataFolder());
  EXPECT_EQ(toUtf8(form->filesize.caption()), "");
}

// Browsing moves the current folder, not the data folder; the next opening starts at the
// data folder again.
TEST_F(FilePanel, BrowsingThenCancellingKeepsTheDataFolder) {
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  EXPECT_EQ(form->File1.files(), test::ansiTexts({"b.hat"}));
  EXPECT_EQ(toUtf8(files::currentFolder()), others());
  form->Annuler.userClicked();
  EXPECT_EQ(panel(), (Bounds{80, -7000, 5190, 5475}));
  EXPECT_EQ(toUtf8(form->road.caption()), programFolder());
  EXPECT_EQ(toUtf8(files::currentFolder()), others());
  EXPECT_EQ(form->File1.files(), test::ansiTexts({"b.hat"}));

  form->openfile.trigger();
  EXPECT_EQ(panel().top, 445);
  EXPECT_EQ(toUtf8(form->Dir1.path()), dataFolder());
  EXPECT_EQ(form->File1.files(), test::ansiTexts({"amis.hat"}));
}

// A click shows the file's size in kilobytes, cut to seven characters, and makes its folder
// the data folder.
TEST_F(FilePanel, ClickOnAFileShowsItsSizeAndTakesItsFolder) {
  struct Row {
    const char* what;
    std::uintmax_t bytes;
    std::string shown;
  };
  const Row rows[] = {
      {"half a kilobyte", 512, "0.5 ko"},
      {"decimals cut", 12345, "12.0556 ko"},
      {"six digits keep the separator", 123456789, "120563. ko"},
      {"seven digits, no separator", 1234567890, "1205632 ko"},
  };
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(sizeShownFor(row.bytes), row.shown);
    EXPECT_EQ(toUtf8(form->road.caption()), others() + "/");
  }
  // A file gone since it was listed: right after the panel opened, only the unit shows.
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  std::filesystem::remove(others() + "/taille.hat");
  form->File1.setSelectedIndex(1);
  EXPECT_EQ(toUtf8(form->filesize.caption()), " ko");
}

// The C library's numbers as a French-speaking user has them, for as long as this lives.
class FrenchNumbers {
 public:
  FrenchNumbers() : before_(std::setlocale(LC_NUMERIC, nullptr)) {}
  ~FrenchNumbers() { std::setlocale(LC_NUMERIC, before_.c_str()); }
  bool set() { return std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr; }

 private:
  std::string before_;
};

TEST_F(FilePanel, SizeOfAFileHasTheDecimalSeparatorOfTheUser) {
  FrenchNumbers french;
  ASSERT_TRUE(french.set()) << "the locale fr_FR.UTF-8 is missing: bash scripts/setup-debian "
                               "generates it";
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  EXPECT_EQ(sizeShownFor(512), "0,5 ko");
  EXPECT_EQ(sizeShownFor(12345), "12,0556 ko");
  EXPECT_EQ(sizeShownFor(123456789), "120563, ko");
  EXPECT_EQ(sizeShownFor(1234567890), "1205632 ko");
}

TEST_F(FilePanel, DoubleClickOpensTheCardFileOfAnotherFolder) {
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  form->File1.setSelectedIndex(0);  // the first press of the double-click
  form->File1.userDoubleClicked();
  EXPECT_EQ(toUtf8(form->road.caption()), others() + "/");
  EXPECT_EQ(toUtf8(form->filename.caption()), "b.hat");
  EXPECT_EQ(names(), (std::vector<std::string>{"يوسف", "Hélène"}));
  EXPECT_EQ(shownAsCard(), kOthers[0]);
  EXPECT_EQ(panel().left, 12000);
  EXPECT_EQ(counter(), " عـدد المسجلـين : 2");

  // The card commands now work on that file, and the first one is left as it was.
  enterPassword();
  h.messages.expect(deleteQuestion("يوسف"), MessageAnswer::Yes);
  form->killer.trigger();
  EXPECT_EQ(readBytes(others() + "/b.hat"), cardFileBytes({kOthers[1]}));
  EXPECT_EQ(storedCards(), kFriends);

  // The next start opens the same file.
  form->close();
  EXPECT_EQ(readBytes(settingsPath()), others() + "/\r\nb.hat\r\n");
}

// The settings file names the folder of the card file in use, not the folder a click on a
// file left the folder list in: the next start opens the file that was in use.
TEST_F(FilePanel, NextStartOpensTheFileInUseWhereverTheListWasLeft) {
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  form->File1.setSelectedIndex(0);
  form->File1.userDoubleClicked();
  form->openfile.trigger();
  form->Dir1.setPath(ansi(dataFolder()));
  form->File1.setSelectedIndex(0);  // amis.hat clicked, not opened
  ASSERT_EQ(toUtf8(form->road.caption()), programFolder());
  form->Annuler.userClicked();
  form->close();
  EXPECT_EQ(readBytes(settingsPath()), others() + "/\r\nb.hat\r\n");

  Session next;
  next.start(readBytes(settingsPath()));
  next.h.clock.advance(500);
  EXPECT_EQ(toUtf8(next.form->filename.caption()), "b.hat");
  EXPECT_EQ(next.names(), (std::vector<std::string>{"يوسف", "Hélène"}));
}

// A card file that exists but cannot be read, opened from the panel, is never written over:
// here a folder has taken the place of the file since the list was read.
TEST_F(FilePanel, UnreadableFileOpenedFromThePanelIsNotWrittenOver) {
  writeBytes(others() + "/c.hat", cardFileBytes(kOthers));
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  form->File1.setSelectedIndex(1);
  ASSERT_EQ(toUtf8(form->File1.selectedFile()), "c.hat");
  std::filesystem::remove(others() + "/c.hat");
  std::filesystem::create_directory(others() + "/c.hat");
  h.messages.expect({ansi("تعذرت قراءة ملف البطاقات، فلا يُعرض منه شيء ولا يُكتب فوقه شيء :") +
                         kCrLf + ansi(others() + "/c.hat") + kCrLf + ansi(kNotARegularFile),
                     MessageButtons::Ok, MessageIcon::Critical, kCaption},
                    MessageAnswer::Ok);
  form->File1.userDoubleClicked();
  EXPECT_EQ(form->List2.count(), 0);
  enterPassword();
  form->newfiche.trigger();
  type(form->Text1, "كريم");
  h.messages.expect(saveFailure(kCardNotSaved, others() + "/c.hat", kNotARegularFile),
                    MessageAnswer::Ok);
  form->saving.trigger();
  EXPECT_TRUE(std::filesystem::is_empty(others() + "/c.hat"));
}

// The current folder follows the folder list from the start: a data folder written relative
// to it in the settings file is made whole first, so that it does not move along.
TEST(CurrentFolder, RelativeDataFolderIsTakenFromWhereTheProgramStarted) {
  Session s;
  writeBytes(s.programFolder() + "amis.hat", cardFileBytes(kFriends));
  ASSERT_TRUE(files::setCurrentFolder(ansi(s.home.root())));
  s.start(std::string("data/vardelo\r\namis.hat\r\n"));
  s.h.clock.advance(500);
  EXPECT_EQ(toUtf8(s.form->road.caption()), s.home.root() + "/data/vardelo/");
  EXPECT_EQ(toUtf8(files::currentFolder()), s.home.programFolder());
  EXPECT_EQ(s.names(), (std::vector<std::string>{"أحمد", "Zoé"}));
}

TEST(NewCardFile, AnswersGiveTheNameOrAreRefused) {
  const std::string tooLong(260, 'n');
  struct Row {
    const char* what;
    std::string answer;
    std::string name;  // empty: refused, nothing changes
    std::optional<ScriptedMessages::Box> refusal;
  };
  const Row rows[] = {
      {"no extension", "contacts", "contacts.hat", {}},
      {"with the extension", "contacts.hat", "contacts.hat", {}},
      {"extension in capitals", "contacts.HAT", "contacts.HAT.hat", {}},
      {"the extension alone, a hidden file", ".hat", "",
       ScriptedMessages::Box{
           ansi("لا يمكن أن يبدأ اسم الملف الجديد بنقطة، فمثله ملف مخفي لا تعرضه قائمة الملفات :") +
               kCrLf + ansi(".hat"),
           MessageButtons::Ok, MessageIcon::Critical, kCaption}},
      {"a hidden file", ".amis", "",
       ScriptedMessages::Box{
           ansi("لا يمكن أن يبدأ اسم الملف الجديد بنقطة، فمثله ملف مخفي لا تعرضه قائمة الملفات :") +
               kCrLf + ansi(".amis"),
           MessageButtons::Ok, MessageIcon::Critical, kCaption}},
      {"a dot further in", "a.b", "a.b.hat", {}},
      {"blanks kept", " a b ", " a b .hat", {}},
      {"empty or Cancel", "", "", {}},
      {"a folder part", "../autres/x", "",
       ScriptedMessages::Box{
           ansi("لا يمكن أن يحتوي اسم الملف الجديد على الحرف / ولا على حروف التحكم :") + kCrLf +
               ansi("../autres/x"),
           MessageButtons::Ok, MessageIcon::Critical, kCaption}},
      {"too long", tooLong, "",
       ScriptedMessages::Box{
           ansi("اسم الملف الجديد أطول مما يسمح به النظام :") + kCrLf + ansi(tooLong),
           MessageButtons::Ok, MessageIcon::Critical, kCaption}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn(kFriends);
    s.enterPassword();
    s.h.input.expect(ansi(row.answer));
    if (row.refusal) s.h.messages.expect(*row.refusal, MessageAnswer::Ok);
    if (!row.name.empty()) {
      s.h.messages.expect(kFirstCardOfNewFile, MessageAnswer::Ok);
    }
    s.form->newfile.trigger();
    if (row.name.empty()) {
      EXPECT_EQ(toUtf8(s.form->filename.caption()), "amis.hat");
      EXPECT_EQ(s.names(), (std::vector<std::string>{"أحمد", "Zoé"}));
      EXPECT_FALSE(s.editing());
      continue;
    }
    EXPECT_EQ(toUtf8(s.form->filename.caption()), row.name);
    EXPECT_TRUE(s.editing());
    EXPECT_EQ(s.shownAsCard(), Card());
    EXPECT_EQ(s.form->List2.count(), 0);
    EXPECT_EQ(s.counter(), " عـدد المسجلـين : 0");
    EXPECT_FALSE(fileExists(s.programFolder() + row.name));  // not before its first card
    s.type(s.form->Text1, "سلمى");
    s.form->saving.trigger();
    EXPECT_EQ(s.storedCards(row.name), (std::vector<Card>{card("سلمى", "¶¶¶¶¶¶¶¶¶")}));
    EXPECT_EQ(s.storedCards(), kFriends);
  }
}

// Giving the name of a card file that exists would replace its cards by the new one.
TEST_F(FilePanel, NewCardFileRefusesTheNameOfAnExistingFile) {
  enterPassword();
  h.messages.expect({ansi("يوجد في المجلد ملف بهذا الإسم، ولا يمكن إنشاء ملف جديد مكانه :") +
                         kCrLf + ansi(cardFile()) + kCrLf + ansi("لفتحه استخدم أمر فتح ملف"),
                     MessageButtons::Ok, MessageIcon::Critical, kCaption},
                    MessageAnswer::Ok);
  newFile("amis");
  EXPECT_EQ(toUtf8(form->filename.caption()), "amis.hat");
  EXPECT_FALSE(editing());
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "Zoé"}));
  EXPECT_EQ(storedCards(), kFriends);
}

// Without the password the new file is started empty; cards come once it is typed.
TEST_F(FilePanel, NewCardFileWithoutThePasswordStartsEmpty) {
  h.messages.expect(kFirstCardOfNewFile, MessageAnswer::Ok);
  h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, ansi("عملية محمية"),
                       MessageAnswer::Ok);
  newFile("vide");
  EXPECT_EQ(toUtf8(form->filename.caption()), "vide.hat");
  EXPECT_EQ(form->List2.count(), 0);
  EXPECT_FALSE(editing());
  enterPassword();
  form->newfiche.trigger();
  type(form->Text1, "سلمى");
  form->saving.trigger();
  EXPECT_EQ(storedCards("vide.hat"), (std::vector<Card>{card("سلمى", "¶¶¶¶¶¶¶¶¶")}));
}

// The first card of a new file is stored alone; the cards saved after it are kept too.
TEST_F(FilePanel, NewCardFileKeepsEveryCardSavedInIt) {
  enterPassword();
  h.messages.expect(kFirstCardOfNewFile, MessageAnswer::Ok);
  newFile("nouveau");
  std::vector<Card> saved;
  for (const char* name : {"سلمى", "Karim", "نادية"}) {
    if (!saved.empty()) form->newfiche.trigger();
    type(form->Text1, name);
    type(form->Text3, "06");
    form->saving.trigger();
    saved.push_back(card(name, "¶06¶¶¶¶¶¶¶¶"));
    EXPECT_EQ(storedCards("nouveau.hat"), saved);
  }
  EXPECT_EQ(storedCards(), kFriends);
}

// Every way out of a new card file before its first card is saved, then back to amis.hat by
// the panel and a card saved there: amis.hat keeps each of its cards and takes the new one,
// and the new file is never made.
TEST(NewCardFileLeft, EveryWayOutKeepsTheCardsOfTheFileOpenedNext) {
  using Step = std::function<void(Session&)>;
  const Step newFile = [](Session& s) {
    s.h.input.expect(ansi("nouveau"));
    s.h.messages.expect(kFirstCardOfNewFile, MessageAnswer::Ok);
    s.form->newfile.trigger();
  };
  const Step cancel = [](Session& s) {
    s.h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
    s.form->undo.trigger();
  };
  struct Row {
    const char* what;
    Step leave;
  };
  const Row rows[] = {
      {"its first card cancelled",
       [=](Session& s) {
         s.enterPassword();
         newFile(s);
         cancel(s);
       }},
      {"a second new file, cancelled",
       [=](Session& s) {
         s.enterPassword();
         newFile(s);
         cancel(s);
         s.h.input.expect(ansi("autre"));
         s.h.messages.expect(kFirstCardOfNewFile, MessageAnswer::Ok);
         s.form->newfile.trigger();
         cancel(s);
       }},
      {"made before the password",
       [=](Session& s) {
         s.h.input.expect(ansi("nouveau"));
         s.h.messages.expect(kFirstCardOfNewFile, MessageAnswer::Ok);
         s.h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, ansi("عملية محمية"),
                                MessageAnswer::Ok);
         s.form->newfile.trigger();
         s.enterPassword();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn(kFriends);
    row.leave(s);
    s.form->openfile.trigger();
    s.form->File1.setSelectedIndex(0);
    ASSERT_EQ(toUtf8(s.form->File1.selectedFile()), "amis.hat");
    s.form->File1.userDoubleClicked();
    EXPECT_EQ(s.names(), (std::vector<std::string>{"أحمد", "Zoé"}));
    s.form->newfiche.trigger();
    s.type(s.form->Text1, "كريم");
    s.form->saving.trigger();
    std::vector<Card> kept = kFriends;
    kept.push_back(card("كريم", "¶¶¶¶¶¶¶¶¶"));
    EXPECT_EQ(readBytes(s.programFolder() + "amis.hat"), cardFileBytes(kept));
    EXPECT_FALSE(fileExists(s.programFolder() + "nouveau.hat"));
    EXPECT_FALSE(fileExists(s.programFolder() + "autre.hat"));
  }
}

// The card being edited belongs to the file that is open: another one cannot be opened, by
// the panel or as a new file, until the edit is saved or cancelled. The card then goes to
// its own file.
TEST_F(FilePanel, AnotherCardFileCannotBeOpenedDuringAnEdit) {
  select(0);
  enterPassword();
  form->modify.trigger();
  type(form->Text3, "0661");
  form->openfile.trigger();
  form->Dir1.setPath(ansi(others()));
  form->File1.setSelectedIndex(0);
  h.messages.expect(kBrowsingRefused, MessageAnswer::Ok);
  form->File1.userDoubleClicked();
  h.messages.expect(kBrowsingRefused, MessageAnswer::Ok);
  form->newfile.trigger();
  EXPECT_EQ(toUtf8(form->filename.caption()), "amis.hat");
  EXPECT_EQ(toUtf8(form->Text3.text()), "0661");
  form->savemod.trigger();
  EXPECT_EQ(storedCards(), (std::vector<Card>{kFriends[0], card("أحمد", "a¶0661¶¶¶¶¶¶¶¶")}));
  EXPECT_EQ(readBytes(others() + "/b.hat"), cardFileBytes(kOthers));
}

TEST_F(FilePanel, BackupIsTheCardFileAsLastSaved) {
  h.messages.expect(kBackupQuestion, MessageAnswer::No);
  form->archiver.trigger();
  EXPECT_FALSE(fileExists(cardFile() + ".bak"));

  h.messages.expect(kBackupQuestion, MessageAnswer::Yes);
  form->archiver.trigger();
  EXPECT_EQ(readBytes(cardFile() + ".bak"), cardFileBytes(kFriends));

  // Made again after a save, it replaces the first; the card being edited is not in it.
  enterPassword();
  form->newfiche.trigger();
  type(form->Text1, "كريم");
  form->saving.trigger();
  form->newfiche.trigger();
  type(form->Text1, "لم يحفظ");
  h.messages.expect(kBackupQuestion, MessageAnswer::Yes);
  form->archiver.trigger();
  EXPECT_EQ(readBytes(cardFile() + ".bak"), readBytes(cardFile()));
  EXPECT_EQ(storedCards("amis.hat.bak").size(), 3u);
}

// What a failed backup says: a first line by what is true at the time, the file it names, and
// why.
ScriptedMessages::Box backupFailed(const std::string& head, const std::string& path,
                                   const std::string& reason) {
  return {ansi(head) + kCrLf + ansi(path) + kCrLf + ansi(reason), MessageButtons::Ok,
          MessageIcon::Critical, kCaption};
}

// A backup that cannot be written says why, and of the earlier backup only what is true: it
// is kept, when there is one.
TEST(Backup, FailureSaysWhatBecameOfTheEarlierBackup) {
  struct Row {
    const char* what;
    bool earlierBackup;
    int error;
    std::string head, reason;
  };
  const Row rows[] = {
      {"earlier backup", true, EACCES,
       "تعذر إنشاء النسخة الاحتياطية، وبقيت النسخة السابقة كما كانت :",
       "لا يملك البرنامج إذن الوصول إلى هذا الملف أو المجلد"},
      {"no earlier backup", false, ENOSPC,
       "تعذر إنشاء النسخة الاحتياطية :", "لم يبق على القرص مكان فارغ"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    const std::string file = s.programFolder() + "jamais.hat";
    writeBytes(file, cardFileBytes(kFriends));
    if (row.earlierBackup) writeBytes(file + ".bak", "earlier");
    s.start(s.programFolder() + "\r\njamais.hat\r\n");
    s.h.clock.advance(500);
    s.h.messages.expect(kBackupQuestion, MessageAnswer::Yes);
    s.h.messages.expect(backupFailed(row.head, file + ".bak", row.reason), MessageAnswer::Ok);
    FailingFileHost host(FileStep::Create, 1, row.error);
    {
      const FileHostScope scope(host);
      s.form->archiver.trigger();
    }
    EXPECT_TRUE(host.struck());
    EXPECT_EQ(readBytes(file + ".bak"), row.earlierBackup ? "earlier" : "");
    EXPECT_EQ(fileExists(file + ".bak"), row.earlierBackup);
  }
}

// A new card file is on disk only once its first card is saved: until then a backup says
// there is nothing to copy, asks nothing, and leaves a backup of that name as it was.
TEST_F(FilePanel, BackupOfANewFileWithNoCardSavedSaysSo) {
  writeBytes(programFolder() + "nouveau.hat.bak", "earlier");
  enterPassword();
  h.messages.expect(kFirstCardOfNewFile, MessageAnswer::Ok);
  newFile("nouveau");
  h.messages.expect({ansi("لا بطاقة محفوظة في ملف البطاقات هذا بعد، فلا شيء يُنسخ :") + kCrLf +
                         ansi(programFolder() + "nouveau.hat"),
                     MessageButtons::Ok, MessageIcon::Information, kCaption},
                    MessageAnswer::Ok);
  form->archiver.trigger();
  EXPECT_EQ(readBytes(programFolder() + "nouveau.hat.bak"), "earlier");
  EXPECT_FALSE(fileExists(programFolder() + "nouveau.hat"));
}

TEST_F(FilePanel, BackupIntoAFolderThatCannotBeWrittenIsReported) {
  writeBytes(cardFile() + ".bak", "earlier");
  const UnwritableFolder locked(home.programFolder());
  if (locked.writable()) GTEST_SKIP() << "no way here to make a folder unwritable";
  h.messages.expect(kBackupQuestion, MessageAnswer::Yes);
  h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, kCaption, MessageAnswer::Ok);
  form->archiver.trigger();
  EXPECT_EQ(readBytes(cardFile() + ".bak"), "earlier");
}

}  // namespace
}  // namespace vardelo::test
