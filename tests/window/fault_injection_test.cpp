// Each step of each of the program's writes fails in turn, as a full disk, a failing disk or
// a lost network folder make it fail: the user is told where the program tells, the old file
// stays whole (but when only the folder could not be flushed: the new file is in place then),
// and no file of the write is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "card/card_export.h"
#include "tests/support/failing_file_host.h"
#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

const std::vector<Card> kCards = {card("أحمد", "a¶¶¶¶¶¶¶¶¶"), card("bernard", "b¶¶¶¶¶¶¶¶¶")};
// The card typed during the edit: its name and its telephone.
const Card kTyped = card("كريم", "¶06¶¶¶¶¶¶¶¶");

// A step that fails and the reason the user reads; a write whose folder cannot be flushed
// fails with its new file in place, as a power cut could still bring the old one back.
struct Fault {
  FileStep step;
  int error;
  std::string reason;
  bool keepsTheOldFile = true;
};

const Fault kFaults[] = {
    {FileStep::Create, EACCES, "لا يملك البرنامج إذن الوصول إلى هذا الملف أو المجلد"},
    {FileStep::Write, EIO, "رسالة النظام : Input/output error"},
    {FileStep::ShortWrite, 0, "لم يبق على القرص مكان فارغ"},
    {FileStep::SyncFile, EROFS, "القرص للقراءة فقط، فلا يُكتب عليه شيء"},
    {FileStep::Close, EDQUOT, "رسالة النظام : Disk quota exceeded"},
    {FileStep::Rename, EBUSY, "رسالة النظام : Device or resource busy"},
    {FileStep::SyncFolder, EIO, "رسالة النظام : Input/output error", false},
};

// Scripts the boxes a failed write shows, or none when the write succeeds (no fault), then
// gives the command that writes.
using Write = void (*)(Session&, const Fault* fault);

// What a writer says of a new file in place that the folder's flush could not make safe.
ScriptedMessages::Box notFlushed(const std::string& path) {
  return {ansi("كُتب هذا الملف في مكانه :") + kCrLf + ansi(path) + kCrLf +
              ansi("لم يؤكد النظام أنه صار على القرص، فقد يعود الملف السابق إن انقطعت الكهرباء"),
          MessageButtons::Ok, MessageIcon::Critical, kCaption};
}

// One of the program's writers, driven as the user drives it.
struct Writer {
  const char* what;
  std::string (*file)(const Session&);
  // Starts the program and brings it to the moment before the write; leaves the old file.
  void (*setUp)(Session&);
  Write write;
  std::string (*written)(Session&);  // the new file's bytes
  // For a writer that tries again by itself: lets it, once the step fails no more.
  void (*tryAgain)(Session&) = nullptr;
};

void startEditing(Session& s) {
  s.startOn(kCards);
  s.enterPassword();
  s.form->newfiche.trigger();
  s.type(s.form->Text1, "كريم");
  s.type(s.form->Text3, "06");
}

const Writer kCardFile{
    "card file, saved with Ctrl+S",
    [](const Session& s) { return s.programFolder() + "amis.hat"; },
    startEditing,
    [](Session& s, const Fault* fault) {
      if (fault && fault->keepsTheOldFile)
        s.h.messages.expect({ansi("تعذر حفظ ملف البطاقات، وبقي الملف القديم كما كان :") + kCrLf +
                                 ansi(s.programFolder() + "amis.hat") + kCrLf + ansi(fault->reason),
                             MessageButtons::Ok, MessageIcon::Critical, kCaption},
                            MessageAnswer::Ok);
      else if (fault)
        s.h.messages.expect(notFlushed(s.programFolder() + "amis.hat"), MessageAnswer::Ok);
      s.form->saving.trigger();
      EXPECT_EQ(s.editing(), fault && fault->keepsTheOldFile);
    },
    [](Session&) {
      return cardFileBytes({kCards[0], kCards[1], kTyped});
    },
};

// Written at closing, whatever happens: a failure is told, and the closing goes on.
const Writer kSettingsFile{
    "settings file, written at closing",
    [](const Session& s) { return s.settingsPath(); },
    [](Session& s) {
      s.startOn(kCards);
      writeBytes(s.settingsPath(), s.programFolder() + "\namis.hat\n");
    },
    [](Session& s, const Fault* fault) {
      if (fault && fault->keepsTheOldFile)
        s.h.messages.expect(settingsFailure(s, fault->reason), MessageAnswer::Ok);
      else if (fault)
        s.h.messages.expect(notFlushed(s.settingsPath()), MessageAnswer::Ok);
      s.form->close();
      EXPECT_TRUE(s.h.app.ended());
    },
    [](Session& s) { return s.programFolder() + "\r\namis.hat\r\n"; },
};

// Written every ten seconds of an edit, quietly: a failed write is made again at the next
// tick.
const Writer kRecoveryFile{
    "recovery file, written every ten seconds of an edit",
    [](const Session& s) { return s.programFolder() + "Saved_tmp.txt"; },
    [](Session& s) {
      startEditing(s);
      writeBytes(s.programFolder() + "Saved_tmp.txt", ansi("سابق}}}}}}}}}}\r\n").bytes());
    },
    [](Session& s, const Fault*) { s.h.clock.advance(10000); },
    [](Session&) { return ansi("كريم}}06}}}}}}}}\r\n").bytes(); },
    [](Session& s) { s.h.clock.advance(10000); },
};

const Writer kBackup{
    "backup, made with Ctrl+F9",
    [](const Session& s) { return s.programFolder() + "amis.hat.bak"; },
    [](Session& s) {
      s.startOn(kCards);
      writeBytes(s.programFolder() + "amis.hat.bak", "earlier backup");
    },
    [](Session& s, const Fault* fault) {
      s.h.messages.expect({ansi("إنشاء نسخة احتياطية للملف النشط"), MessageButtons::YesNo,
                           MessageIcon::Question, kCaption},
                          MessageAnswer::Yes);
      if (fault && fault->keepsTheOldFile)
        s.h.messages.expect(
            {ansi("تعذر إنشاء النسخة الاحتياطية، وبقيت النسخة السابقة كما كانت :") + kCrLf +
                 ansi(s.programFolder() + "amis.hat.bak") + kCrLf + ansi(fault->reason),
             MessageButtons::Ok, MessageIcon::Critical, kCaption},
            MessageAnswer::Ok);
      else if (fault)
        s.h.messages.expect(notFlushed(s.programFolder() + "amis.hat.bak"), MessageAnswer::Ok);
      s.form->archiver.trigger();
    },
    [](Session&) { return cardFileBytes(kCards); },
};

// Written again over a page cut short, then opened; a page that could not be written is not
// opened.
const Writer kHelpPage{
    "help page, written with F1",
    [](const Session& s) { return s.programFolder() + "aide.html"; },
    [](Session& s) {
      s.startOn(kCards);
      writeBytes(s.programFolder() + "aide.html", "<!DOCTYPE html><html><body>cut sh");
    },
    [](Session& s, const Fault* fault) {
      s.h.messages.expect(helpPageNotice(true), MessageAnswer::Ok);
      const bool failed = fault && fault->keepsTheOldFile;
      if (failed)
        s.h.messages.expect(
            {ansi("تعذر كتابة ملف المساعد :") + kCrLf + ansi(s.programFolder() + "aide.html") +
                 kCrLf + ansi(fault->reason),
             MessageButtons::Ok, MessageIcon::Critical, kCaption},
            MessageAnswer::Ok);
      else if (fault)
        s.h.messages.expect(notFlushed(s.programFolder() + "aide.html"), MessageAnswer::Ok);
      s.form->ayuda.trigger();
      const std::vector<std::string> opened{"file://" + s.programFolder() + "aide.html"};
      EXPECT_EQ(s.h.desktop.opened, failed ? std::vector<std::string>() : opened);
    },
    [](Session& s) { return (s.form->crypto.text() + kCrLf).bytes(); },
};

// The contacts of a vCard file come into the card file in one write, or none.
const Writer kImport{
    "card file, with the contacts of a vCard file imported",
    [](const Session& s) { return s.programFolder() + "amis.hat"; },
    [](Session& s) {
      s.startOn(kCards);
      writeBytes(s.home.root() + "/in.vcf",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:كريم\r\nTEL;TYPE=CELL:06\r\nEND:VCARD\r\n");
      s.enterPassword();
    },
    [](Session& s, const Fault* fault) {
      if (fault && fault->keepsTheOldFile) {
        s.h.messages.expect(
            {ansi("تعذر حفظ ملف البطاقات، فلم تُضف إليه أي بطاقة وبقي كما كان :") + kCrLf +
                 ansi(s.programFolder() + "amis.hat") + kCrLf + ansi(fault->reason),
             MessageButtons::Ok, MessageIcon::Critical, kCaption},
            MessageAnswer::Ok);
      } else {
        s.h.messages.expectAny(MessageIcon::Information, MessageButtons::Ok,
                               ansi("استيراد جهات اتصال"), MessageAnswer::Ok);
        if (fault)
          s.h.messages.expect(notFlushed(s.programFolder() + "amis.hat"), MessageAnswer::Ok);
      }
      s.h.files.expectOpen(ChosenFile{s.home.root() + "/in.vcf", 0});
      s.form->importer.trigger();
      EXPECT_EQ(s.form->List2.count(), fault && fault->keepsTheOldFile ? 2 : 3);
    },
    [](Session&) {
      return cardFileBytes({kCards[0], kCards[1], kTyped});
    },
};

// Written over an earlier export, once the person says so; a failure is told in Arabic, as
// every other writer tells it.
const Writer kExport{
    "export, over an earlier one",
    [](const Session& s) { return s.home.root() + "/out.vcf"; },
    [](Session& s) {
      s.startOn(kCards);
      writeBytes(s.home.root() + "/out.vcf", "earlier export");
    },
    [](Session& s, const Fault* fault) {
      const std::string out = s.home.root() + "/out.vcf";
      s.h.messages.expectAny(MessageIcon::Question, MessageButtons::YesNoDefaultNo, kCaption,
                             MessageAnswer::Yes);
      if (fault && fault->keepsTheOldFile) {
        s.h.messages.expect({ansi("تعذر تصدير البطاقات، فلم يُكتب شيء :") + kCrLf + ansi(out) +
                                 kCrLf + ansi(fault->reason),
                             MessageButtons::Ok, MessageIcon::Critical, kCaption},
                            MessageAnswer::Ok);
      } else {
        s.h.messages.expectAny(MessageIcon::Information, MessageButtons::Ok, ansi("تصدير البطاقات"),
                               MessageAnswer::Ok);
        if (fault) s.h.messages.expect(notFlushed(out), MessageAnswer::Ok);
      }
      s.h.files.expectSave(ChosenFile{out, 0});
      s.form->exporter.trigger();
    },
    [](Session& s) {
      const std::string expected = s.home.root() + "/expected.vcf";
      EXPECT_TRUE(exportCardFile(ansi(s.programFolder() + "amis.hat"), kKey, {}, ansi(expected))
                      .status.ok());
      const std::string bytes = readBytes(expected);
      std::filesystem::remove(expected);
      return bytes;
    },
};

const Writer* const kWriters[] = {&kCardFile, &kSettingsFile, &kRecoveryFile, &kBackup,
                                  &kHelpPage, &kImport,       &kExport};

// The files of a folder, but for the card file's lock, which stays beside it once made.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!(name.starts_with(".") && name.ends_with(".hat.lock"))) names.insert(name);
  }
  return names;
}

// Every writer against every failing step, with the new file made without a name and, as
// where the file system cannot do that, with a hidden one.
TEST(FaultInjection, EveryFailingStepOfEveryWriteIsReportedAndLeavesAWholeFile) {
  for (const Writer* writer : kWriters) {
    for (const bool unnamed : {true, false}) {
      for (const Fault& fault : kFaults) {
        SCOPED_TRACE(std::string(writer->what) + ", " + (unnamed ? "unnamed" : "named") +
                     " new file, failing: " + fault.reason);
        Session s;
        writer->setUp(s);
        const std::string file = writer->file(s);
        const std::string folder = std::filesystem::path(file).parent_path();
        const std::string old = readBytes(file);
        const std::set<std::string> names = namesIn(folder);
        FailingFileHost host(fault.step, 1, fault.error);
        if (!unnamed) host.refuseUnnamedFiles();
        {
          const FileHostScope scope(host);
          writer->write(s, &fault);
        }
        EXPECT_TRUE(host.struck());
        EXPECT_EQ(readBytes(file), fault.keepsTheOldFile ? old : writer->written(s));
        EXPECT_EQ(namesIn(folder), names);
        if (writer->tryAgain) {
          writer->tryAgain(s);
          EXPECT_EQ(readBytes(file), writer->written(s));
        }
      }
    }
  }
}

// The backup reads the card file before it writes: a card file that cannot be read makes no
// backup, and says so.
TEST(FaultInjection, BackupOfACardFileThatCannotBeReadKeepsTheEarlierOne) {
  Session s;
  kBackup.setUp(s);
  FailingFileHost host(FileStep::Read, 1, EIO);
  s.h.messages.expect({ansi("إنشاء نسخة احتياطية للملف النشط"), MessageButtons::YesNo,
                       MessageIcon::Question, kCaption},
                      MessageAnswer::Yes);
  s.h.messages.expect(
      {ansi("تعذرت قراءة ملف البطاقات، فلم تُنشأ النسخة الاحتياطية :") + kCrLf +
           ansi(s.programFolder() + "amis.hat") + kCrLf + ansi("رسالة النظام : Input/output error"),
       MessageButtons::Ok, MessageIcon::Critical, kCaption},
      MessageAnswer::Ok);
  {
    const FileHostScope scope(host);
    s.form->archiver.trigger();
  }
  EXPECT_TRUE(host.struck());
  EXPECT_EQ(readBytes(kBackup.file(s)), "earlier backup");
  EXPECT_EQ(readBytes(s.programFolder() + "amis.hat"), cardFileBytes(kCards));
}

// The window words the system's common reasons in Arabic, and shows any other as the system
// gives it, after a word that says whose it is.
TEST(FailureReason, TheSystemsCommonReasonsAreSaidInArabic) {
  const struct {
    Status status;
    std::string shown;
  } rows[] = {
      {Status::systemError(ENOENT), "لا يوجد ملف أو مجلد بهذا الاسم"},
      {Status::systemError(EACCES), "لا يملك البرنامج إذن الوصول إلى هذا الملف أو المجلد"},
      {Status::systemError(EPERM), "لا يملك البرنامج إذن الوصول إلى هذا الملف أو المجلد"},
      {Status::systemError(ENOSPC), "لم يبق على القرص مكان فارغ"},
      {Status::systemError(EROFS), "القرص للقراءة فقط، فلا يُكتب عليه شيء"},
      {Status::systemError(EISDIR), "هذا مجلد وليس ملفاً"},
      {Status::systemError(EIO), "رسالة النظام : Input/output error"},
      {Status::failure("Another program is writing the file", Failure::Busy),
       "يكتب برنامج آخر في هذا الملف الآن، فأعد المحاولة بعد قليل"},
      {Status::failure("The lock file is a link", Failure::UnusableLock),
       "ملف القفل المخفي بجانبه رابط رمزي أو ليس ملفاً عادياً، فلم يُكتب شيء"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(toUtf8(CardWindow::reasonOf(row.status)), row.shown) << row.status.reason();
}

}  // namespace
}  // namespace vardelo::test
