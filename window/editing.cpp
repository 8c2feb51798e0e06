// Editing: the two modes, the six card commands and the edit password that guards three.
#include "card/edit_password.h"
#include "platform/file_system.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

// The fields of the body as the refusal of a body separator names them.
constexpr const char* kBodyFieldNames[kBodyFieldCount] = {
    "معلومات عامة",        "الهاتف الجوال",       "الهاتف الثابت 1", "الهاتف الثابت 2", "الفاكس",
    "البريد الإلكتروني 1", "البريد الإلكتروني 2", "موقع الإنترنت",   "العنوان"};

}  // namespace

bool CardWindow::passesGate(const AnsiText& wrongPasswordPrompt,
                            const AnsiText& wrongPasswordTitle) {
  switch (checkPassword(editPasswordHash_, pass.text())) {
    case PasswordCheck::Matches:
      return true;
    case PasswordCheck::Differs:
      services_.messages.show(wrongPasswordPrompt, MessageButtons::Ok, MessageIcon::Critical,
                              wrongPasswordTitle);
      return false;
    case PasswordCheck::Unusable:
      break;
  }
  services_.messages.show(
      ansi("كلمة مرور التحرير في ملف الإعدادات غير صالحة، فلا يمكن إنشاء البطاقات ولا "
           "تعديلها ولا حذفها :") +
          lineBreak_ + settingsSource_ + lineBreak_ +
          ansi("لتعيين كلمة مرور جديدة : vardelo-cards set-password"),
      MessageButtons::Ok, MessageIcon::Critical, caption());
  return false;
}

bool CardWindow::passesEditGate() {
  return passesGate(ansi("تفضل بإدخال كلمة المرور") + lineBreak_ + ansi(" Password.ضمن حقل"),
                    ansi("عملية محمية"));
}

void CardWindow::beginEdit() {
  Text1.setLocked(false);
  Text2.setLocked(false);
  mode_ = 1;
  Timetemp.setInterval(10000);
  countme.setInterval(100);
}

void CardWindow::newfiche_Click() {
  if (!passesEditGate()) return;
  Clearall();
  saving.setEnabled(true);
  modify.setEnabled(false);
  newfiche.setEnabled(false);
  undo.setEnabled(true);
  beginEdit();
}

void CardWindow::modify_Click() {
  if (!passesEditGate()) return;
  savemod.setEnabled(true);
  saving.setEnabled(false);
  modify.setEnabled(false);
  newfiche.setEnabled(false);
  undo.setEnabled(true);
  beginEdit();  // the fields keep the card they show
}

bool CardWindow::refusesToSave(int ownEntry) {
  const Card card = shownCard();
  if (card.hasBlankName()) {
    services_.messages.show(ansi("يرجى إدخال إسم الشخص أو الهيئة"), MessageButtons::YesNo,
                            MessageIcon::Question, ansi("إسم المراسل"));
    return true;
  }
  // Of two cards of one name only the later can be shown: the earlier would be lost.
  const std::vector<AnsiText>& names = List2.items();
  for (size_t i = 0; i < names.size(); ++i) {
    if (static_cast<int>(i) == ownEntry || names[i] != card.name()) continue;
    services_.messages.show(
        ansi("توجد في القائمة بطاقة أخرى بهذا الإسم، ولا يمكن حفظ بطاقتين بإسم واحد :") +
            lineBreak_ + card.name() + lineBreak_ + ansi("يرجى تغيير الإسم ثم الحفظ من جديد"),
        MessageButtons::Ok, MessageIcon::Critical, caption());
    return true;
  }
  // A card that replaces none is added; the first of a new card file empties the list.
  const bool replacesOne = ownEntry >= 0 && Combo1.currentIndex() >= 0;
  if (!replacesOne && nouveau_ != "1" && static_cast<size_t>(List2.count()) >= kMostCards) {
    services_.messages.show(
        ansi("بلغ ملف البطاقات أقصى عدد من البطاقات (32767)، ولا يمكن إضافة بطاقة أخرى إليه"),
        MessageButtons::Ok, MessageIcon::Critical, caption());
    return true;
  }
  if (const std::optional<CardText> field = card.fieldHoldingSeparator()) {
    services_.messages.show(
        ansi("لا يمكن أن يحتوي حقل « ") + ansi(kBodyFieldNames[static_cast<size_t>(*field) - 1]) +
            ansi(" » على الحرف ¶") + lineBreak_ +
            ansi("فهذا الحرف يفصل بين حقول البطاقة المحفوظة، يرجى حذفه ثم الحفظ من جديد"),
        MessageButtons::Ok, MessageIcon::Critical, caption());
    return true;
  }
  return false;
}

void CardWindow::highlightSaved(int entry) { List2.setSelectedIndex(entry); }

void CardWindow::saving_Click() {
  if (refusesToSave(-1)) return;
  // The first card of a new card file replaces the blank entry its missing file left; the
  // cards saved after it are kept.
  if (List2.count() == 0 || nouveau_ == "1") {
    vider();
    mode_ = 0;
    nouveau_ = "0";
  }
  const int entry = ajout();
  sauver();
  Timetemp.setInterval(0);
  saving.setEnabled(false);
  newfiche.setEnabled(true);
  modify.setEnabled(true);
  undo.setEnabled(false);
  highlightSaved(entry);
}

void CardWindow::savemod_Click() {
  if (refusesToSave(List2.selectedIndex())) return;
  Timetemp.setInterval(0);
  suppress();
  const int entry = ajout();
  sauver();
  savemod.setEnabled(false);
  saving.setEnabled(false);
  modify.setEnabled(true);
  newfiche.setEnabled(true);
  undo.setEnabled(false);
  highlightSaved(entry);
}

void CardWindow::undo_Click() {
  if (services_.messages.show(ansi("هل تريد فـعلاً إلغاء عملية   إنشـاء/ تـعديل "),
                              MessageButtons::YesNo, MessageIcon::Question,
                              caption()) != MessageAnswer::Yes)
    return;
  mode_ = 0;
  savemod.setEnabled(false);
  saving.setEnabled(false);
  modify.setEnabled(true);
  newfiche.setEnabled(true);
  undo.setEnabled(false);
  if (List2.count() > 0) List2.setSelectedIndex(0);
}

void CardWindow::killer_Click() {
  if (!passesGate(ansi("لا بـد من إدخال كلمة السـر ") + lineBreak_ + ansi("Password ضمن الـمربع"),
                  ansi("إسـتخدام محمـي")))
    return;
  if (services_.messages.show(ansi("هـل تريـد فـعلاً حـذف هـذه البطاقـة"), MessageButtons::YesNo,
                              MessageIcon::Question, caption()) != MessageAnswer::Yes)
    return;
  suppress();
  sauver();
  if (List2.count() > 0) List2.setSelectedIndex(0);
  // A card file that could not be read still holds cards nobody has seen: it stays.
  if (List2.count() == 0 && !unreadableReason_) (void)files::remove(chemin_);
}

}  // namespace vardelo
