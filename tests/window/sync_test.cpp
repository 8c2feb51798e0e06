// The sync from the file menu: past the edit password, the card file with a CardDAV address
// book whose address and user name are asked once and kept, the password asked each time and
// kept nowhere; then a report of what went each way.
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/window/card_window_fixture.h"
#include "window/sync_report.h"

namespace vardelo::test {
namespace {

const std::vector<Card> kFriends = {card("Zoé", "z¶¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶")};
const AnsiText kSyncTitle = ansi("مزامنة مع دفتر العناوين");
const std::string kAddressPrompt = "عنوان دفتر العناوين على الخادم، ويبدأ بـ https:// أو http:// :";

const ScriptedMessages::Box kWrongPassword{
    ansi("تفضل بإدخال كلمة المرور") + kCrLf + ansi(" Password.ضمن حقل"), MessageButtons::Ok,
    MessageIcon::Critical, ansi("عملية محمية")};

// A box of these lines, joined as the window joins them.
AnsiText lines(const std::vector<std::string>& texts) {
  AnsiText joined;
  for (const std::string& text : texts)
    joined += (joined.empty() ? AnsiText() : kCrLf) + ansi(text);
  return joined;
}

std::vector<std::string> inUtf8(const std::vector<AnsiText>& texts) {
  std::vector<std::string> utf8;
  for (const AnsiText& text : texts) utf8.push_back(toUtf8(text));
  return utf8;
}

SyncReport failed(Status status, bool authenticationFailed = false) {
  SyncReport report;
  report.status = std::move(status);
  report.authenticationFailed = authenticationFailed;
  return report;
}

TEST(SyncReportLines, SayWhatWentEachWayOrWhyNothingDid) {
  const std::string file = "/home/salima/amis.hat";
  const std::string address = "https://dav.example.dz/salima/contacts/";
  SyncReport mixed;
  mixed.sent = 3;
  mixed.received = 1;
  mixed.merged = 2;
  mixed.leftOut = {{"بلا اسم", SyncLeftOut::Unreadable, "no vCard"},
                   {"Zoé", SyncLeftOut::NameTaken, ""},
                   {"كريم\r\nبن علي", SyncLeftOut::FileFull, ""},
                   {"Ωmega", SyncLeftOut::Refused, "507 Insufficient Storage"},
                   {"سليمة", SyncLeftOut::Refused, ""}};
  SyncReport many;
  for (int i = 1; i <= 12; ++i)
    many.leftOut.push_back({"contact " + std::to_string(i), SyncLeftOut::NameTaken, ""});
  SyncReport notFlushed = mixed;
  notFlushed.status = Status::failure("not flushed", Failure::NotDurable);
  notFlushed.leftOut.clear();

  const std::vector<std::string> synced = {"تمت مزامنة ملف البطاقات مع دفتر العناوين :", file,
                                           address};
  const auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const std::string nameTaken = " » تُركت : على الخادم بطاقة أخرى بهذا الاسم، فأُخذت الأولى منهما";
  std::vector<std::string> manyLines =
      with(synced, {"البطاقات المرسلة إلى الخادم : 0", "البطاقات المستلمة من الخادم : 0",
                    "البطاقات التي تغيرت في الجهتين : 0", "البطاقات المتروكة : 12"});
  for (int i = 1; i <= 10; ++i)
    manyLines.push_back("البطاقة « contact " + std::to_string(i) + nameTaken);
  manyLines.push_back("و 2 أخرى");
  const std::vector<std::string> fileKept = {"لم تتم المزامنة، وبقي ملف البطاقات كما كان :", file};

  const struct {
    const char* what;
    SyncReport report;
    std::vector<std::string> lines;
  } rows[] = {
      {"nothing to do", SyncReport(),
       with(synced, {"البطاقات المرسلة إلى الخادم : 0", "البطاقات المستلمة من الخادم : 0",
                     "البطاقات التي تغيرت في الجهتين : 0", "البطاقات المتروكة : 0"})},
      {"cards each way, merged and left out for every reason", mixed,
       with(synced,
            {"البطاقات المرسلة إلى الخادم : 3", "البطاقات المستلمة من الخادم : 1",
             "البطاقات التي تغيرت في الجهتين : 2",
             "بقيت في كل منها نسخة ملف البطاقات، وحُفظت نسخة الخادم في معلوماتها العامة",
             "البطاقات المتروكة : 5",
             "البطاقة « بلا اسم » تُركت : لا تُقرأ بطاقة vCard التي على الخادم",
             "البطاقة « Zoé" + nameTaken,
             "البطاقة « كريم  بن علي » تُركت : بلغ ملف البطاقات أقصى عدد من البطاقات (32767)",
             "البطاقة « ?mega » تُركت : رفض الخادم حفظها (507 Insufficient Storage)",
             "البطاقة « سليمة » تُركت : رفض الخادم حفظها"})},
      {"more left out than are named", many, manyLines},
      {"synced, the card file not flushed", notFlushed,
       with(synced, {"البطاقات المرسلة إلى الخادم : 3", "البطاقات المستلمة من الخادم : 1",
                     "البطاقات التي تغيرت في الجهتين : 2",
                     "بقيت في كل منها نسخة ملف البطاقات، وحُفظت نسخة الخادم في معلوماتها العامة",
                     "البطاقات المتروكة : 0"})},
      {"user name or password refused", failed(Status::failure("HTTP 401"), true),
       with({"رفض الخادم اسم المستخدم أو كلمة المرور :", address},
            with(fileKept, {"سيُطلب اسم المستخدم من جديد في المزامنة القادمة"}))},
      {"no server there", failed(Status::failure("Could not resolve hostname")),
       with({"تعذر الوصول إلى دفتر عناوين في هذا العنوان :", address, "Could not resolve hostname"},
            with(fileKept, {"سيُطلب عنوان دفتر العناوين من جديد في المزامنة القادمة"}))},
      {"the card file's folder closed", failed(Status::systemError(EACCES)),
       with({"تعذرت المزامنة مع دفتر العناوين :", address,
             "لا يملك البرنامج إذن الوصول إلى هذا الملف أو المجلد"},
            fileKept)},
      {"the card file locked by another program", failed(Status::failure("locked", Failure::Busy)),
       with({"تعذرت المزامنة مع دفتر العناوين :", address,
             "يكتب برنامج آخر في هذا الملف الآن، فأعد المحاولة بعد قليل"},
            fileKept)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(inUtf8(syncReportLines(row.report, ansi(file), ansi(address))), row.lines);
  }
}

// Refused during an edit, without the edit password and on a card file the window did not
// open: nothing is asked and nothing changes.
TEST(SyncRefusals, DuringAnEditWithoutThePasswordAndOnACardFileNotOpened) {
  const std::string notCardFile = "root:x:0:0:root:/root:/bin/bash\n";
  const struct {
    const char* what;
    std::string bytes;
    void (*before)(Session&);
    std::vector<std::string> box;  // empty for the browsing refusal or the wrong password
    bool editing;
  } rows[] = {
      {"a new card",
       cardFileBytes(kFriends),
       [](Session& s) { s.enterPassword(), s.form->newfiche.trigger(); },
       {},
       true},
      {"a modification",
       cardFileBytes(kFriends),
       [](Session& s) { s.enterPassword(), s.form->modify.trigger(); },
       {},
       true},
      {"no password", cardFileBytes(kFriends), [](Session&) {}, {}, false},
      {"a wrong password",
       cardFileBytes(kFriends),
       [](Session& s) { s.enterPassword("kestrel"); },
       {},
       false},
      {"not a card file",
       notCardFile,
       [](Session& s) { s.enterPassword(); },
       {"لا يُزامَن ملف البطاقات هذا مع دفتر العناوين :", "",
        "سطره الأول ليس نصاً مرمَّزاً كأسطر ملفات البطاقات"},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    const std::string file = s.programFolder() + "amis.hat";
    writeBytes(file, row.bytes);
    if (row.bytes == notCardFile)
      s.h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, kCaption,
                             MessageAnswer::Ok);
    s.start(s.programFolder() + "\r\namis.hat\r\n");
    s.h.clock.advance(500);
    const std::string conf = readBytes(s.home.settingsFolder() + "/vardelo.conf");
    row.before(s);
    if (!row.box.empty()) {
      std::vector<std::string> box = row.box;
      box[1] = file;
      s.h.messages.expect({lines(box), MessageButtons::Ok, MessageIcon::Critical, kCaption},
                          MessageAnswer::Ok);
    } else {
      s.h.messages.expect(row.editing ? kBrowsingRefused : kWrongPassword, MessageAnswer::Ok);
    }
    s.form->synchro.trigger();
    EXPECT_TRUE(s.h.input.asked().empty());
    EXPECT_TRUE(s.h.progress.shown().empty());
    EXPECT_EQ(readBytes(file), row.bytes);
    EXPECT_EQ(readBytes(s.home.settingsFolder() + "/vardelo.conf"), conf);
  }
}

// Cancel in any of the three boxes stops, and so does an address that is not http or https:
// nothing is synced and nothing is kept.
TEST(SyncQuestions, CancelOrAnAddressOfAnotherKindStopsWithNothingKept) {
  const struct {
    const char* what;
    std::vector<std::string> answers;  // the address, the user name, the password
    bool refused;
  } rows[] = {
      {"no address", {""}, false},
      {"blanks for an address", {"   "}, false},
      {"an ftp address", {"ftp://dav.example.dz/"}, true},
      {"a path", {"/home/salima/contacts"}, true},
      {"a scheme alone", {"https://"}, true},
      {"a blank in the address", {"https://dav.example.dz/my contacts/"}, true},
      {"no user name", {"https://dav.example.dz/", ""}, false},
      {"no password", {"https://dav.example.dz/", "salima", ""}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn(kFriends);
    const std::string file = s.programFolder() + "amis.hat";
    const std::string before = readBytes(file);
    const std::string conf = readBytes(s.home.settingsFolder() + "/vardelo.conf");
    s.enterPassword();
    for (size_t i = 0; i < row.answers.size(); ++i)
      i == 2 ? s.h.input.expectSecret(ansi(row.answers[i]))
             : s.h.input.expect(ansi(row.answers[i]));
    if (row.refused)
      s.h.messages.expect({lines({"لا يصلح هذا العنوان للمزامنة، فعنوان دفتر العناوين يبدأ بـ "
                                  "https:// أو http:// ولا فراغ فيه :",
                                  row.answers[0]}),
                           MessageButtons::Ok, MessageIcon::Critical, kSyncTitle},
                          MessageAnswer::Ok);
    s.form->synchro.trigger();
    const std::vector<AnsiText> prompts = {
        ansi(kAddressPrompt), lines({"اسم المستخدم على الخادم :", "https://dav.example.dz/"}),
        lines({"كلمة مرور المستخدم « salima » على الخادم :", "https://dav.example.dz/"})};
    std::vector<AnsiText> asked;
    for (const ScriptedInput::Asked& box : s.h.input.asked()) {
      EXPECT_EQ(box.title, kSyncTitle);
      asked.push_back(box.prompt);
    }
    EXPECT_EQ(asked, std::vector<AnsiText>(
                         prompts.begin(),
                         prompts.begin() + static_cast<std::ptrdiff_t>(row.answers.size())));
    EXPECT_TRUE(s.h.progress.shown().empty());
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(readBytes(s.home.settingsFolder() + "/vardelo.conf"), conf);
  }
}

}  // namespace
}  // namespace vardelo::test
