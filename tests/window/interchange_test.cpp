// Import and export through the file menu: the contacts of a file chosen in the dialog come
// in as cards past the edit password, with a report; the card file goes out as vCard or CSV.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

const std::vector<Card> kFriends = {card("Zoé", "z¶¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶")};

const AnsiText kImportTitle = ansi("استيراد جهات اتصال");
const AnsiText kExportTitle = ansi("تصدير البطاقات");
const std::vector<AnsiText> kFilters = {ansi("vCard (*.vcf *.vcard)"), ansi("CSV (*.csv)"),
                                        ansi("كل الملفات (*)")};

const ScriptedMessages::Box kWrongPassword{
    ansi("تفضل بإدخال كلمة المرور") + kCrLf + ansi(" Password.ضمن حقل"), MessageButtons::Ok,
    MessageIcon::Critical, ansi("عملية محمية")};

// A phone's contact with Arabic-Indic digits, a company card with no name but its
// organisation, and a contact whose name a card has already.
const std::string kPhoneExport =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:سليمة بن علي\r\nTEL;TYPE=CELL:٠٥٥٠ 12 34 56\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:شركة النور\r\nTEL;TYPE=WORK:021 23 45 67\r\n"
    "EMAIL:info@nour.dz\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zoé\r\nTEL:0661\r\nEND:VCARD\r\n";

// A box of these lines, joined as the window joins them.
AnsiText lines(const std::vector<std::string>& texts) {
  AnsiText joined;
  for (const std::string& text : texts)
    joined += (joined.empty() ? AnsiText() : kCrLf) + ansi(text);
  return joined;
}

class Interchange : public CardWindowTest {
 protected:
  void SetUp() override { startOn(kFriends); }
  std::string inHome(const std::string& name) const { return home.root() + "/" + name; }
  std::string cardFile() const { return programFolder() + "amis.hat"; }
  // Imports a file of these bytes through the menu, past the password.
  std::string importFile(const std::string& name, const std::string& bytes) {
    const std::string path = inHome(name);
    writeBytes(path, bytes);
    enterPassword();
    h.files.expectOpen(ChosenFile{path, 0});
    form->importer.trigger();
    return path;
  }
  void expectReport(const std::string& path, const std::vector<std::string>& texts) {
    std::vector<std::string> all = {"جهات الاتصال المستوردة من الملف :", path};
    all.insert(all.end(), texts.begin(), texts.end());
    h.messages.expect({lines(all), MessageButtons::Ok, MessageIcon::Information, kImportTitle},
                      MessageAnswer::Ok);
  }
  // Exports through the menu to the file chosen under a filter.
  void exportTo(const std::string& path, size_t filter) {
    h.files.expectSave(ChosenFile{path, filter});
    form->exporter.trigger();
  }
};

TEST_F(Interchange, ImportAddsTheContactsOfTheFileChosenAndSaysWhatBecameOfEach) {
  const std::string path = inHome("هاتف.vcf");
  expectReport(path,
               {"عدد البطاقات المضافة : 2", "عدد ما غُيّر منها : 1", "عدد جهات الاتصال المتروكة : 1",
                "جهة الاتصال 1 « سليمة بن علي » غُيّرت : أُبدلت حروف بأقرب صورها في الهاتف الجوال",
                "جهة الاتصال 3 « Zoé » تُركت : توجد بطاقة أخرى بهذا الاسم"});
  importFile("هاتف.vcf", kPhoneExport);

  ASSERT_EQ(h.files.asked().size(), 1u);
  const ScriptedFileDialogs::Asked& asked = h.files.asked()[0];
  EXPECT_FALSE(asked.toSave);
  EXPECT_EQ(asked.title, kImportTitle);
  EXPECT_EQ(toUtf8(asked.folder), programFolder());
  EXPECT_EQ(asked.filters, kFilters);
  EXPECT_TRUE(h.progress.shown().empty());  // a small file is read at once

  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "سليمة بن علي", "شركة النور", "Zoé"}));
  EXPECT_EQ(counter(), " عـدد المسجلـين : 4");
  EXPECT_EQ(storedCards(),
            (std::vector<Card>{
                kFriends[0], kFriends[1], card("سليمة بن علي", "¶0550 12 34 56¶¶¶¶¶¶¶¶"),
                card("شركة النور", "مؤسسة: شركة النور¶¶021 23 45 67¶¶¶info@nour.dz¶¶¶¶")}));
  // The first card added is shown.
  EXPECT_EQ(shownCard()[0], "سليمة بن علي");
  EXPECT_FALSE(editing());
}

// The import is a change to the cards: closed during an edit and behind the password. No
// dialog is shown and the card file stays as it was.
TEST(ImportRefusals, DuringAnEditAndWithoutThePassword) {
  const struct {
    const char* what;
    void (*before)(Session&);
    ScriptedMessages::Box box;
  } rows[] = {
      {"a new card", [](Session& s) { s.enterPassword(), s.form->newfiche.trigger(); },
       kBrowsingRefused},
      {"a modification", [](Session& s) { s.enterPassword(), s.form->modify.trigger(); },
       kBrowsingRefused},
      {"no password", [](Session&) {}, kWrongPassword},
      {"a wrong password", [](Session& s) { s.enterPassword("kestrel"); }, kWrongPassword},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn(kFriends);
    const std::string before = readBytes(s.programFolder() + "amis.hat");
    row.before(s);
    s.h.messages.expect(row.box, MessageAnswer::Ok);
    s.form->importer.trigger();
    EXPECT_TRUE(s.h.files.asked().empty());
    EXPECT_EQ(readBytes(s.programFolder() + "amis.hat"), before);
  }
}

// A long file shows how far its import has come; a report of many contacts names the first
// fifteen and counts the others.
TEST_F(Interchange, LongFileShowsItsProgressAndALongReportStaysShort) {
  std::string file;
  for (int i = 1; i <= 4000; ++i)
    file += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:contact " + std::to_string(i) + "\r\nTEL:٠٥٥٠ " +
            std::to_string(i) + "\r\nEND:VCARD\r\n";
  h.messages.expectAny(MessageIcon::Information, MessageButtons::Ok, kImportTitle,
                       MessageAnswer::Ok);
  importFile("long.vcf", file);

  ASSERT_EQ(h.progress.shown().size(), 1u);
  const RecordingProgress::Box& progress = h.progress.shown()[0];
  EXPECT_EQ(toUtf8(progress.label), "جارٍ استيراد جهات الاتصال…");
  EXPECT_EQ(progress.title, kImportTitle);
  EXPECT_TRUE(progress.closed);
  EXPECT_EQ(progress.done, progress.total);
  EXPECT_GT(progress.total, 0u);

  EXPECT_EQ(names().size(), 4002u);
  const std::string report = toUtf8(h.messages.shown().back().prompt);
  EXPECT_NE(report.find("عدد البطاقات المضافة : 4000\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nجهة الاتصال 15 « contact 15 » "), std::string::npos) << report;
  EXPECT_EQ(report.find("جهة الاتصال 16 "), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with("\r\nو 3985 أخرى")) << report;
}

// What adds nothing says why, and leaves the card file as it was.
TEST_F(Interchange, AFileThatGivesNoContactOrCannotBeNamedAddsNothing) {
  const std::string before = readBytes(cardFile());
  h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, kCaption, MessageAnswer::Ok);
  const std::string path = importFile("notes.vcf", "nothing of a vCard here\r\n");
  EXPECT_TRUE(toUtf8(h.messages.shown().back().prompt)
                  .starts_with("لا توجد في هذا الملف أي بطاقة vCard، فلم يُستورد منه شيء :\r\n" +
                               path + "\r\n"));

  // A path the code page cannot hold is no path of the program's.
  h.messages.expect({lines({"لا يستطيع البرنامج استعمال هذا الملف، ففي مساره حرف لا تسعه صفحة "
                            "الترميز Windows-1256 :",
                            "/tmp/??.vcf", "يرجى اختيار ملف آخر، أو تغيير اسمه أو اسم مجلده"}),
                     MessageButtons::Ok, MessageIcon::Critical, kCaption},
                    MessageAnswer::Ok);
  h.files.expectOpen(ChosenFile{"/tmp/联系.vcf", 0});
  form->importer.trigger();

  h.files.expectOpen(std::nullopt);  // cancelled
  form->importer.trigger();
  EXPECT_EQ(readBytes(cardFile()), before);
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "Zoé"}));
}

// The format is the extension's, else the filter's, whose extension a bare name is given.
TEST_F(Interchange, ExportWritesTheCardFileInTheFormatChosen) {
  const struct {
    const char* chosen;
    size_t filter;
    const char* written;
    std::string begins;
  } rows[] = {
      {"out.vcf", 1, "out.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\n"},
      {"out.VCARD", 2, "out.VCARD", "BEGIN:VCARD\r\nVERSION:4.0\r\n"},
      {"out", 0, "out.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\n"},
      {"table.csv", 0, "table.csv", "\xEF\xBB\xBF"},
      {"table", 1, "table.csv", "\xEF\xBB\xBF"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chosen);
    const std::string written = inHome(row.written);
    h.messages.expect({lines({"صُدِّرت البطاقات إلى الملف :", written, "عدد البطاقات المكتوبة : 2"}),
                       MessageButtons::Ok, MessageIcon::Information, kExportTitle},
                      MessageAnswer::Ok);
    exportTo(inHome(row.chosen), row.filter);
    const std::string bytes = readBytes(written);
    EXPECT_TRUE(bytes.starts_with(row.begins)) << bytes;
    EXPECT_NE(bytes.find("Zoé"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("أحمد"), std::string::npos) << bytes;
    std::filesystem::remove(written);
  }
  const ScriptedFileDialogs::Asked& asked = h.files.asked().front();
  EXPECT_TRUE(asked.toSave);
  EXPECT_EQ(asked.title, kExportTitle);
  EXPECT_EQ(toUtf8(asked.folder), programFolder());
  EXPECT_EQ(toUtf8(asked.fileName), "amis.vcf");
  EXPECT_EQ(asked.filters, kFilters);
}

// The card file is never written over by its own export, and another file only when the
// person says so.
TEST_F(Interchange, ExportReplacesNoFileUnasked) {
  const std::string before = readBytes(cardFile());
  h.messages.expect({lines({"هذا هو ملف البطاقات نفسه، ولا تُصدَّر البطاقات إلى ملفها :", cardFile()}),
                     MessageButtons::Ok, MessageIcon::Critical, kCaption},
                    MessageAnswer::Ok);
  exportTo(cardFile(), 0);
  EXPECT_EQ(readBytes(cardFile()), before);

  const std::string other = inHome("autre.vcf");
  writeBytes(other, "kept");
  h.messages.expect({lines({"يوجد ملف بهذا الاسم، هل تريد أن تحل البطاقات المصدَّرة محله؟", other}),
                     MessageButtons::YesNoDefaultNo, MessageIcon::Question, kCaption},
                    MessageAnswer::No);
  exportTo(other, 0);
  EXPECT_EQ(readBytes(other), "kept");
}

// Only cards as they were made go out: a card file damaged on disk since it was opened is not
// exported, and one opened damaged is refused before any dialog.
TEST_F(Interchange, ExportOfADamagedCardFileWritesNothing) {
  const std::string bytes = readBytes(cardFile());
  writeBytes(cardFile(), bytes.substr(0, bytes.size() - 3));
  const std::string cut = "السطر 4 (بيانات البطاقة 2) : مقطوع، ينتهي الملف في وسطه";
  h.messages.expect(
      {lines({"تغيّر ملف البطاقات على القرص ولم يعد سليماً، فلم يُصدَّر شيء :", cardFile(), cut}),
       MessageButtons::Ok, MessageIcon::Critical, kCaption},
      MessageAnswer::Ok);
  exportTo(inHome("out.vcf"), 0);
  EXPECT_FALSE(std::filesystem::exists(inHome("out.vcf")));

  h.messages.expect(
      {lines({"ملف البطاقات هذا تالف، فيُعرض كما هو ولا يُحفظ فيه شيء :", cardFile(), cut}),
       MessageButtons::Ok, MessageIcon::Critical, kCaption},
      MessageAnswer::Ok);
  crashAndStartAgain();
  h.messages.expect({lines({"لا تُصدَّر البطاقات من ملف البطاقات هذا :", cardFile(),
                            "فيه أسطر مقطوعة أو لا تُقرأ، فهو تالف"}),
                     MessageButtons::Ok, MessageIcon::Critical, kCaption},
                    MessageAnswer::Ok);
  const size_t asked = h.files.asked().size();
  form->exporter.trigger();
  EXPECT_EQ(h.files.asked().size(), asked);
}

}  // namespace
}  // namespace vardelo::test
