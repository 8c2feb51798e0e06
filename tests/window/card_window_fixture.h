#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "card/card_file.h"
#include "card/codec.h"
#include "tests/support/headless.h"
#include "tests/support/window_settings.h"
#include "window/card_window.h"

namespace vardelo {

// A card in a failed expectation: its texts in UTF-8.
inline void PrintTo(const Card& card, std::ostream* out) {
  *out << "{";
  for (size_t i = 0; i < kCardTextCount; ++i) *out << (i ? "|" : "") << toUtf8(card.texts[i]);
  *out << "}";
}

}  // namespace vardelo

namespace vardelo::test {

inline const AnsiText kKey = ansi("§5");
inline const AnsiText kCaption = ansi(kCardWindowCaption);
inline const AnsiText kCrLf = ansi("\r\n");

// A card from UTF-8 texts: its name and its plain body, each field followed by "¶".
inline Card card(const std::string& name, const std::string& body) {
  Card c;
  c.texts[0] = ansi(name);
  c.setBody(ansi(body));
  return c;
}

// The bytes of a card file holding these cards, in this order.
inline std::string cardFileBytes(const std::vector<Card>& cards) {
  std::string bytes;
  for (const Card& c : cards)
    bytes += (codeur(kKey, c.name()) + kCrLf + codeur(kKey, c.body()) + kCrLf).bytes();
  return bytes;
}

// One run of the program on the headless backend, with its folders in a temporary home.
class Session {
 public:
  TemporaryHome home;
  Headless h;
  CardWindowSettings programSettings = windowSettings();
  std::unique_ptr<CardWindow> form;

  // Where the program keeps its card files, as the data folder shows it.
  std::string programFolder() const { return home.programFolder() + "/"; }
  std::string settingsPath() const { return home.settingsFolder() + "/doroviri.ini"; }

  // Starts the program with this settings file, or none; the splash is then showing.
  void start(const std::optional<std::string>& settings) {
    if (settings) writeBytes(settingsPath(), *settings);
    form = std::make_unique<CardWindow>(h.app, h.services, programSettings);
    h.clock.attach(*form);
    h.clock.attach(form->aboutWindow());
    form->start();
  }

  // Starts on a card file of these cards in folder, named by the settings file, and lets
  // the splash's timer hand over to the card window.
  void startOn(const std::vector<Card>& cards, const std::string& folder,
               const std::string& fileName = "amis.hat") {
    writeBytes(folder + fileName, cardFileBytes(cards));
    start(folder + "\r\n" + fileName + "\r\n");
    h.clock.advance(500);
  }
  void startOn(const std::vector<Card>& cards) { startOn(cards, programFolder()); }

  // Stops the program as a crash does, with no closing step, and starts it again on the same
  // folders; the splash then hands over to the card window.
  void crashAndStartAgain() {
    form.reset();
    h.clock.detachAll();
    start(std::nullopt);
    h.clock.advance(500);
  }

  AboutWindow& about() { return form->aboutWindow(); }

  // The card field at this place, Text1 first.
  TextBox& field(int i) const {
    TextBox* const fields[] = {&form->Text1, &form->Text2, &form->Text3, &form->Text4,
                               &form->Text5, &form->Text6, &form->Text7, &form->Text8,
                               &form->Text9, &form->Text10};
    return *fields[i];
  }
  // What the ten card fields show.
  std::vector<std::string> shownCard() const {
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) texts.push_back(toUtf8(field(i).text()));
    return texts;
  }
  // The same as a card, to be compared with one that was stored.
  Card shownAsCard() const {
    Card shown;
    for (int i = 0; i < 10; ++i) shown.texts[static_cast<size_t>(i)] = field(i).text();
    return shown;
  }
  // Whether a card is being created or modified, as the window shows it: the cancel command
  // open, the new-card and modify commands closed and the fields open to typing. Browsing
  // shows the opposite of each.
  bool editing() const {
    const bool editing = form->undo.enabled();
    EXPECT_NE(form->newfiche.enabled(), editing);
    EXPECT_NE(form->modify.enabled(), editing);
    EXPECT_NE(form->Text1.locked(), editing);
    return editing;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> texts;
    for (const AnsiView name : form->List2.items()) texts.push_back(toUtf8(name));
    return texts;
  }
  // Clicks the name at this place of the name list.
  void select(int index) { form->List2.userSelected(index); }
  // Types a whole card into the ten fields, as the editing commands let the user do:
  // refused where a field is locked or too short.
  void typeCard(const std::vector<std::string>& fields) {
    for (int i = 0; i < 10; ++i) type(field(i), fields[static_cast<size_t>(i)]);
  }
  std::string counter() const { return toUtf8(form->counter.caption()); }

  // Types into a box as the user does: refused where the box is locked.
  void type(TextBox& box, const std::string& utf8) {
    EXPECT_TRUE(box.userEdited(ansi(utf8))) << box.name() << " refused " << utf8;
  }
  void enterPassword(const std::string& utf8 = kEditPassword) { type(form->pass, utf8); }
  // The cards of the card file in file order, as the card-file reader reads them back.
  std::vector<Card> storedCards(const std::string& fileName = "amis.hat") const {
    const CardFileContent content = readCardFile(ansi(programFolder() + fileName));
    std::vector<Card> cards;
    if (content.state != CardFileState::Read) return cards;
    for (size_t i = 0; i < content.titles.size(); ++i)
      cards.push_back(Card::decoded(kKey, content.titles[i], content.bodies[i]));
    return cards;
  }
};

class CardWindowTest : public ::testing::Test, public Session {};

// The place of a name in the name list, -1 when it is not listed.
inline int indexOf(const Session& s, const std::string& name) {
  const std::vector<std::string> listed = s.names();
  for (size_t i = 0; i < listed.size(); ++i)
    if (listed[i] == name) return static_cast<int>(i);
  return -1;
}

// The question of the delete command, naming on its second line the card it deletes, when
// the name list has one.
inline ScriptedMessages::Box deleteQuestion(const std::optional<std::string>& name) {
  return {ansi("هـل تريـد فـعلاً حـذف هـذه البطاقـة") + (name ? kCrLf + ansi(*name) : AnsiText()),
          MessageButtons::YesNoDefaultNo, MessageIcon::Question, kCaption};
}
// The same for the card the name list highlights.
inline ScriptedMessages::Box deleteQuestion(const Session& s) {
  const ListBox& names = s.form->List2;
  return deleteQuestion(names.selectedIndex() < 0 ? std::nullopt
                                                  : std::optional(toUtf8(names.selectedText())));
}
// The question of the cancel command.
inline const ScriptedMessages::Box kCancelQuestion{
    ansi("هل تريد فـعلاً إلغاء عملية   إنشـاء/ تـعديل "), MessageButtons::YesNoDefaultNo,
    MessageIcon::Question, kCaption};

// What every way out of the current card during an edit says: the name list, the search,
// the delete command, the file panel and the new-file command.
inline const ScriptedMessages::Box kBrowsingRefused{
    ansi("غير ممكن ،تجري الآن عملية إنشاء أو تعديل") + kCrLf +
        ansi("لاستطلاع القائمة ألغ عملية الإنشاء أو التعديل"),
    MessageButtons::Ok, MessageIcon::Critical, ansi("الإستطلاع موقف")};

// The first line of a failed save, by what is true at the time: the old card file stayed as
// it was, there was none (a first save, or something else in its place), or the data folder
// is gone.
inline const std::string kOldFileKept = "تعذر حفظ ملف البطاقات، وبقي الملف القديم كما كان :";
inline const std::string kCardNotSaved = "تعذر حفظ البطاقة :";
inline const std::string kFolderGone = "لم يعد مجلد البيانات موجوداً، فلم يُحفظ شيء :";

// What a failed save says: that first line, the card file or the folder, and why.
inline ScriptedMessages::Box saveFailure(const std::string& head, const std::string& path,
                                         const std::string& reason) {
  return {ansi(head) + kCrLf + ansi(path) + kCrLf + ansi(reason), MessageButtons::Ok,
          MessageIcon::Critical, kCaption};
}

// What a failed write of the settings file says at the close.
inline ScriptedMessages::Box settingsFailure(const Session& s, const std::string& reason) {
  return {ansi("تعذر حفظ ملف الإعدادات، فلم يُحفظ فيه ملف البطاقات الذي يُفتح عند التشغيل "
               "القادم :") +
              kCrLf + ansi(s.settingsPath()) + kCrLf + ansi(reason),
          MessageButtons::Ok, MessageIcon::Critical, kCaption};
}

// What F1 says before it writes the help page: that the page is missing, or cut short.
inline ScriptedMessages::Box helpPageNotice(bool cutShort) {
  return {cutShort ? ansi("       ملف المساعد ناقص") + kCrLf + ansi("سيكتبه البرنامج من جديد")
                   : ansi("       ملف المساعد غير موجود") + kCrLf +
                         ansi("سيقوم البرنامج بإنشاء ملف جديد"),
          MessageButtons::Ok, MessageIcon::Information, ansi("     المساعد     ") + kCaption};
}

// The reasons the window words itself.
inline const std::string kForeignLink =
    "في هذا المسار رابط رمزي صنعه مستخدم آخر، فلم يتبعه البرنامج ولم يُكتب عبره شيء";
inline const std::string kNotARegularFile =
    "في مكان هذا الملف مجلد أو عقدة من نوع آخر ليست ملفاً عادياً، فلم يُكتب فيها شيء";
inline const std::string kDanglingLink =
    "هذا المسار رابط رمزي إلى ملف غير موجود، فلم يُكتب عبره شيء";

// What the window says of a card file whose names do not decode with its codec key.
inline ScriptedMessages::Box otherKeyBox(const Session& s,
                                         const std::string& fileName = "amis.hat") {
  return {ansi("لا تُقرأ أسماء البطاقات في هذا الملف بمفتاح الترميز المضبوط في الإعدادات، فلعله "
               "صُنع بمفتاح آخر أو تلف. يُعرض الملف كما هو، ولا يُحفظ فيه شيء :") +
              kCrLf + ansi(s.programFolder() + fileName) + kCrLf + s.programSettings.source,
          MessageButtons::Ok, MessageIcon::Critical, kCaption};
}

}  // namespace vardelo::test
