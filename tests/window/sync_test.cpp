// The sync from the file menu: past the edit password, the card file with a CardDAV address
// book whose address and user name are asked once and kept, the password asked each time and
// kept nowhere; then a report of what went each way.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/radicale_server.h"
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

SyncReport failed(SyncFailure failure, Status status, size_t sent = 0) {
  SyncReport report;
  report.status = std::move(status);
  report.failure = failure;
  report.sent = sent;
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
  const std::vector<std::string> fileKept = {"بقي ملف البطاقات كما كان :", file};
  const std::string addressAgain = "سيُطلب عنوان دفتر العناوين من جديد في المزامنة القادمة";
  const Status serverSaid = Status::failure("the server said so");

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
      {"the card file's folder closed", failed(SyncFailure::CardFile, Status::systemError(EACCES)),
       with({"تعذرت قراءة ملف البطاقات كاملاً أو قفله أو كتابته، فلم تتم المزامنة :",
             "لا يملك البرنامج إذن الوصول إلى هذا الملف أو المجلد"},
            fileKept)},
      {"the card file locked by another program",
       failed(SyncFailure::CardFile, Status::failure("locked", Failure::Busy)),
       with({"تعذرت قراءة ملف البطاقات كاملاً أو قفله أو كتابته، فلم تتم المزامنة :",
             "يكتب برنامج آخر في هذا الملف الآن، فأعد المحاولة بعد قليل"},
            fileKept)},
      {"what the last sync kept unreadable",
       failed(SyncFailure::State, Status::failure("not one this program wrote")),
       {"تعذرت قراءة سجل المزامنة لهذا الملف وهذا العنوان أو حفظه :", address,
        "not one this program wrote", "ملف البطاقات :", file}},
      {"a password unencrypted to another machine", failed(SyncFailure::Insecure, serverSaid),
       with({"لا تُرسل كلمة المرور دون تشفير إلا إلى هذا الجهاز، فعنوان دفتر العناوين على خادم آخر "
             "يبدأ بـ https:// :",
             address},
            with(fileKept, {addressAgain}))},
      {"no server there",
       failed(SyncFailure::Unreachable, Status::failure("Could not resolve hostname")),
       with({"تعذر الوصول إلى خادم في هذا العنوان :", address, "Could not resolve hostname"},
            with(fileKept, {addressAgain}))},
      {"user name or password refused", failed(SyncFailure::Authentication, serverSaid),
       with({"رفض الخادم اسم المستخدم أو كلمة المرور :", address},
            with(fileKept, {"سيُطلب اسم المستخدم من جديد في المزامنة القادمة"}))},
      {"another user's address book", failed(SyncFailure::Forbidden, serverSaid),
       with({"لا يأذن الخادم لهذا المستخدم بالوصول إلى دفتر العناوين :", address},
            with(fileKept, {addressAgain}))},
      {"no address book there", failed(SyncFailure::NotAddressBook, serverSaid),
       with({"لا يوجد دفتر عناوين في هذا العنوان :", address}, with(fileKept, {addressAgain}))},
      {"the server gone in the middle",
       failed(SyncFailure::WentAway, Status::failure("Connection reset by peer"), 4),
       with({"توقف الخادم عن الإجابة في أثناء المزامنة، فأعد المحاولة بعد قليل :", address,
             "Connection reset by peer", "البطاقات التي أخذها الخادم قبل ذلك : 4"},
            fileKept)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(inUtf8(syncReportLines(row.report, ansi(file), ansi(address))), row.lines);
  }
}

// The program settings as a person's own file holds them, with a line of their own.
const std::string kOwnSettings = "codec-key=§5\n# mes réglages\n";
std::string confPath(const Session& s) { return s.home.settingsFolder() + "/vardelo.conf"; }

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
    writeBytes(confPath(s), kOwnSettings);
    s.start(s.programFolder() + "\r\namis.hat\r\n");
    s.h.clock.advance(500);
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
    EXPECT_EQ(readBytes(confPath(s)), kOwnSettings);
  }
}

// Cancel in any of the three boxes stops, and so does an address that is not http or https:
// nothing is synced and nothing is kept.
TEST(SyncQuestions, CancelOrAnAddressOfAnotherKindStopsWithNothingKept) {
  const char* const kNotAnAddress =
      "لا يصلح هذا العنوان للمزامنة، فعنوان دفتر العناوين يبدأ بـ https:// أو http:// ولا فراغ "
      "فيه :";
  const char* const kUnencrypted =
      "لا تُرسل كلمة المرور دون تشفير إلا إلى هذا الجهاز، فعنوان دفتر العناوين على خادم آخر يبدأ "
      "بـ https:// :";
  const struct {
    const char* what;
    std::vector<std::string> answers;  // the address, the user name, the password
    const char* refusal;               // the first line of the box that refuses the address
  } rows[] = {
      {"no address", {""}, nullptr},
      {"blanks for an address", {"   "}, nullptr},
      {"an ftp address", {"ftp://dav.example.dz/"}, kNotAnAddress},
      {"a path", {"/home/salima/contacts"}, kNotAnAddress},
      {"a scheme alone", {"https://"}, kNotAnAddress},
      {"a blank in the address", {"https://dav.example.dz/my contacts/"}, kNotAnAddress},
      {"http to another machine", {"http://dav.example.dz/"}, kUnencrypted},
      {"no user name", {"https://dav.example.dz/", ""}, nullptr},
      {"no password", {"https://dav.example.dz/", "salima", ""}, nullptr},
      {"a scheme in capitals, taken in small letters",
       {"HTTPS://dav.example.dz/", "salima", ""},
       nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    writeBytes(confPath(s), kOwnSettings);
    s.startOn(kFriends);
    const std::string file = s.programFolder() + "amis.hat";
    const std::string before = readBytes(file);
    s.enterPassword();
    for (size_t i = 0; i < row.answers.size(); ++i)
      i == 2 ? s.h.input.expectSecret(ansi(row.answers[i]))
             : s.h.input.expect(ansi(row.answers[i]));
    if (row.refusal)
      s.h.messages.expect({lines({row.refusal, row.answers[0]}), MessageButtons::Ok,
                           MessageIcon::Critical, kSyncTitle},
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
    EXPECT_EQ(readBytes(confPath(s)), kOwnSettings);
  }
}

// An address where no server answers is forgotten with the user name: the box says so, the
// card file stays as it was, and the next sync asks for the address again. So it goes for
// an address just typed, and for one the settings kept.
TEST(SyncAddress, WhereNoServerAnswersIsForgottenAndAskedAgain) {
  const std::string address = "http://127.0.0.1:1/salima/contacts/";  // port 1 refuses
  const std::string kept = kOwnSettings + "sync-url=" + address + "\nsync-user=salima\n";
  const struct {
    const char* what;
    std::string settings;
    std::vector<std::string> typed;  // before the password
    std::string settingsAfter;
  } rows[] = {
      {"typed", kOwnSettings, {address, "salima"}, kOwnSettings},
      {"kept", kept, {}, kOwnSettings + "sync-url=\nsync-user=\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    writeBytes(confPath(s), row.settings);
    s.startOn(kFriends);
    const std::string file = s.programFolder() + "amis.hat";
    const std::string before = readBytes(file);
    s.enterPassword();
    for (const std::string& answer : row.typed) s.h.input.expect(ansi(answer));
    s.h.input.expectSecret(ansi("sesame-7"));
    s.h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, kSyncTitle,
                           MessageAnswer::Ok);
    s.form->synchro.trigger();

    const std::string box = toUtf8(s.h.messages.shown().back().prompt);
    EXPECT_TRUE(box.starts_with("تعذر الوصول إلى خادم في هذا العنوان :\r\n" + address + "\r\n"))
        << box;
    EXPECT_TRUE(box.ends_with("\r\nبقي ملف البطاقات كما كان :\r\n" + file +
                              "\r\nسيُطلب عنوان دفتر العناوين من جديد في المزامنة القادمة"))
        << box;
    ASSERT_EQ(s.h.progress.shown().size(), 1u);
    EXPECT_EQ(toUtf8(s.h.progress.shown()[0].label), "جارٍ مزامنة ملف البطاقات مع دفتر العناوين…");
    EXPECT_EQ(s.h.progress.shown()[0].title, kSyncTitle);
    EXPECT_TRUE(s.h.progress.shown()[0].closed);
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(s.names(), (std::vector<std::string>{"أحمد", "Zoé"}));
    EXPECT_EQ(readBytes(confPath(s)), row.settingsAfter);

    s.h.input.expect(AnsiText());  // Cancel
    s.form->synchro.trigger();
    EXPECT_EQ(toUtf8(s.h.input.asked().back().prompt), kAddressPrompt);
  }
}

// An address that the settings file holds but that could not have been typed, as one of
// another kind, or one that would send the password unencrypted to another machine, is asked
// again before anything is sent.
TEST(SyncAddress, KeptThatCouldNotHaveBeenTypedIsAskedAgain) {
  for (const char* kept : {"file:///etc/passwd", "http://dav.example.dz/salima/contacts/",
                           "https://dav.example.dz/my contacts/"}) {
    SCOPED_TRACE(kept);
    Session s;
    const std::string settings = kOwnSettings + "sync-url=" + kept + "\nsync-user=salima\n";
    writeBytes(confPath(s), settings);
    s.startOn(kFriends);
    s.enterPassword();
    s.h.input.expect(AnsiText());  // Cancel
    s.form->synchro.trigger();
    ASSERT_EQ(s.h.input.asked().size(), 1u);
    EXPECT_EQ(toUtf8(s.h.input.asked()[0].prompt), kAddressPrompt);
    EXPECT_EQ(readBytes(confPath(s)), settings);
  }
}

// A card window on two cards, and a Radicale server of its own.
class SyncWithAServer : public CardWindowTest {
 protected:
  void SetUp() override {
    writeBytes(confPath(*this), kOwnSettings);
    startOn(kFriends);
    enterPassword();
  }
  std::string cardFile() const { return programFolder() + "amis.hat"; }
  // What the sync's box says when it is done.
  ScriptedMessages::Box synced(size_t sent, size_t received) const {
    return {lines({"تمت مزامنة ملف البطاقات مع دفتر العناوين :", cardFile(),
                   server.addressBookUrl(), "البطاقات المرسلة إلى الخادم : " + std::to_string(sent),
                   "البطاقات المستلمة من الخادم : " + std::to_string(received),
                   "البطاقات التي تغيرت في الجهتين : 0", "البطاقات المتروكة : 0"}),
            MessageButtons::Ok, MessageIcon::Information, kSyncTitle};
  }
  // The first sync: the address and the user name asked, then the password.
  void firstSync(size_t sent, size_t received) {
    h.input.expect(ansi(server.addressBookUrl()));
    h.input.expect(ansi(server.user()));
    h.input.expectSecret(ansi(server.password()));
    h.messages.expect(synced(sent, received), MessageAnswer::Ok);
    form->synchro.trigger();
  }
  std::vector<std::string> namesOnTheServer() {
    std::vector<std::string> names;
    for (const ServerCard& card : server.readBack()) names.push_back(card.fn);
    std::sort(names.begin(), names.end());
    return names;
  }

  RadicaleServer server;
};

// The address and the user name are asked once and kept in the program settings, beside the
// person's own lines; the password is asked at every sync, each time in a box that does not
// show it, and lands in no file of the program's folders.
TEST_F(SyncWithAServer, AsksTheAddressOnceAndKeepsThePasswordNowhere) {
  firstSync(2, 0);
  const std::string url = server.addressBookUrl();
  EXPECT_EQ(readBytes(confPath(*this)),
            kOwnSettings + "sync-url=" + url + "\nsync-user=" + server.user() + "\n");

  h.input.expectSecret(ansi(server.password()));
  h.messages.expect(synced(0, 0), MessageAnswer::Ok);
  form->synchro.trigger();
  ASSERT_EQ(h.input.asked().size(), 4u);
  EXPECT_EQ(h.input.asked()[3].prompt,
            lines({"كلمة مرور المستخدم « " + server.user() + " » على الخادم :", url}));
  EXPECT_TRUE(h.input.asked()[3].secret);
  EXPECT_EQ(h.progress.shown().size(), 2u);

  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.root())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(readBytes(entry.path().string()).find(server.password()), std::string::npos)
        << entry.path();
  }
  EXPECT_GE(files, 4u);  // the card file, the settings, the program settings, the sync's record
}

// A card created in the window reaches the server at the next sync, and a card another
// device put on the server comes into the name list and the card file.
TEST_F(SyncWithAServer, CardsGoBothWays) {
  firstSync(2, 0);
  form->newfiche.trigger();
  typeCard({"سليمة بن علي", "", "0550 12 34 56", "", "", "", "salima@example.dz", "", "", ""});
  form->saving.trigger();
  h.input.expectSecret(ansi(server.password()));
  h.messages.expect(synced(1, 0), MessageAnswer::Ok);
  form->synchro.trigger();
  EXPECT_EQ(namesOnTheServer(), (std::vector<std::string>{"Zoé", "أحمد", "سليمة بن علي"}));
  for (const ServerCard& card : server.readBack()) {
    if (card.fn != "سليمة بن علي") continue;
    EXPECT_EQ(card.tel, (std::vector<TypedValue>{{{"CELL"}, "0550 12 34 56"}}));
    EXPECT_EQ(card.email.size(), 1u);
  }

  ASSERT_EQ(server.putVCard("karim.vcf",
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:karim-1\r\nFN:كريم\r\n"
                            "TEL;TYPE=WORK:021 23 45 67\r\nEND:VCARD\r\n"),
            201);
  h.input.expectSecret(ansi(server.password()));
  h.messages.expect(synced(0, 1), MessageAnswer::Ok);
  form->synchro.trigger();
  EXPECT_NE(indexOf(*this, "كريم"), -1);
  EXPECT_EQ(counter(), " عـدد المسجلـين : 4");
  std::vector<std::string> stored;
  for (const Card& card : storedCards()) stored.push_back(toUtf8(card.name()));
  EXPECT_NE(std::find(stored.begin(), stored.end(), "كريم"), stored.end());
}

// A password the server refuses: the box says so, the card file stays as it was, and the
// next sync asks for the user name again, at the address kept.
TEST_F(SyncWithAServer, RefusedPasswordAsksForTheUserNameAgain) {
  const std::string before = readBytes(cardFile());
  h.input.expect(ansi(server.addressBookUrl()));
  h.input.expect(ansi(server.user()));
  h.input.expectSecret(ansi("not-" + server.password()));
  h.messages.expect({lines({"رفض الخادم اسم المستخدم أو كلمة المرور :", server.addressBookUrl(),
                            "بقي ملف البطاقات كما كان :", cardFile(),
                            "سيُطلب اسم المستخدم من جديد في المزامنة القادمة"}),
                     MessageButtons::Ok, MessageIcon::Critical, kSyncTitle},
                    MessageAnswer::Ok);
  form->synchro.trigger();
  EXPECT_EQ(readBytes(cardFile()), before);
  EXPECT_TRUE(namesOnTheServer().empty());
  EXPECT_EQ(readBytes(confPath(*this)),
            kOwnSettings + "sync-url=" + server.addressBookUrl() + "\nsync-user=\n");

  h.input.expect(ansi(server.user()));
  h.input.expectSecret(ansi(server.password()));
  h.messages.expect(synced(2, 0), MessageAnswer::Ok);
  form->synchro.trigger();
  ASSERT_EQ(h.input.asked().size(), 5u);
  EXPECT_EQ(h.input.asked()[3].prompt,
            lines({"اسم المستخدم على الخادم :", server.addressBookUrl()}));
  EXPECT_EQ(namesOnTheServer(), (std::vector<std::string>{"Zoé", "أحمد"}));
}

}  // namespace
}  // namespace vardelo::test
