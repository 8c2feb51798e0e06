// Editing: the edit states, the six card commands and the edit password that guards three.
#include "card/edit_password.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

// The texts of a card as the refusals name them.
constexpr const char* kCardTextNames[kCardTextCount] = {
    "الإسم",  "معلومات عامة",        "الهاتف الجوال",       "الهاتف الثابت 1", "الهاتف الثابت 2",
    "الفاكس", "البريد الإلكتروني 1", "البريد الإلكتروني 2", "موقع الإنترنت",   "العنوان"};

}  // namespace

bool CardWindow::passesGate(const AnsiText& wrongPasswordPrompt,
                            const AnsiText& wrongPasswordTitle) {
  switch (checkPassword(editPasswordHash_, pass.text().bytes())) {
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

void CardWindow::enter(EditState state) {
  state_ = state;
  const EditStateView& view = viewOf(state);
  saving.setEnabled(view.saving);
  savemod.setEnabled(view.savemod);
  modify.setEnabled(view.modify);
  newfiche.setEnabled(view.newfiche);
  undo.setEnabled(view.undo);
  for (TextBox* box : fields_) box->setLocked(view.fieldsLocked);
  Timetemp.setInterval(view.timetemp);
  countme.setInterval(view.countme);
}

void CardWindow::showBrowsingRefusal() {
  services_.messages.show(ansi("غير ممكن ،تجري الآن عملية إنشاء أو تعديل") + lineBreak_ +
                              ansi("لاستطلاع القائمة ألغ عملية الإنشاء أو التعديل"),
                          MessageButtons::Ok, MessageIcon::Critical, ansi("الإستطلاع موقف"));
}

bool CardWindow::refusesWhileEditing() {
  if (state_ == EditState::Browsing) return false;
  showBrowsingRefusal();
  return true;
}

void CardWindow::newfiche_Click() {
  if (!passesEditGate()) return;
  Clearall();
  enter(EditState::Creating);
}

void CardWindow::modify_Click() {
  if (!passesEditGate()) return;
  enter(EditState::Modifying);  // the fields keep the card they show
}

void CardWindow::showRefusal(const CardRefusal& refusal) {
  const AnsiText field = ansi(kCardTextNames[static_cast<size_t>(refusal.text)]);
  AnsiText why;
  switch (refusal.why) {
    case Refusal::BlankName:
      services_.messages.show(ansi("يرجى إدخال إسم الشخص أو الهيئة"), MessageButtons::YesNo,
                              MessageIcon::Question, ansi("إسم المراسل"));
      return;
    case Refusal::NameTaken:
      why = ansi("توجد في القائمة بطاقة أخرى بهذا الإسم، ولا يمكن حفظ بطاقتين بإسم واحد :") +
            lineBreak_ + Text1.text() + lineBreak_ + ansi("يرجى تغيير الإسم ثم الحفظ من جديد");
      break;
    case Refusal::FileFull:
      why = ansi("بلغ ملف البطاقات أقصى عدد من البطاقات (32767)، ولا يمكن إضافة بطاقة أخرى إليه");
      break;
    case Refusal::HoldsSeparator:
      why = ansi("لا يمكن أن يحتوي حقل « ") + field + ansi(" » على الحرف ¶") + lineBreak_ +
            ansi("فهذا الحرف يفصل بين حقول البطاقة المحفوظة، يرجى حذفه ثم الحفظ من جديد");
      break;
    case Refusal::LooksEncoded:
      why = ansi("يبدأ حقل « ") + field + ansi(" » وينتهي بحروف التحكم التي تحيط بالنص المرمز،") +
            lineBreak_ + ansi("فلا يُقرأ كما كُتب، يرجى حذفها ثم الحفظ من جديد");
      break;
  }
  services_.messages.show(why, MessageButtons::Ok, MessageIcon::Critical, caption());
}

void CardWindow::showOriginalOnDisk(OnDisk original) {
  if (original == OnDisk::AsLoaded) return;
  services_.messages.show((original == OnDisk::Changed
                               ? ansi("عُدلت هذه البطاقة في الملف من مكان آخر بعد أن فُتحت هنا،")
                               : ansi("حُذفت هذه البطاقة من الملف من مكان آخر بعد أن فُتحت هنا،")) +
                              lineBreak_ + ansi("وقد حُفظت نسختك منها كما تراها الآن"),
                          MessageButtons::Ok, MessageIcon::Information, caption());
}

void CardWindow::highlightSaved(const AnsiText& name) { List2.setSelectedIndex(entryOf(name)); }

void CardWindow::saving_Click() {
  const Card card = shownCard();
  if (!sauver(cards_.add(card))) return;
  highlightSaved(card.name());
}

void CardWindow::savemod_Click() {
  const Card card = shownCard();
  const ChangeResult change = cards_.replace(cardOfEntry(posListe_), card);
  if (!sauver(change)) return;
  highlightSaved(card.name());
  showOriginalOnDisk(change.original);
}

void CardWindow::undo_Click() {
  if (services_.messages.show(ansi("هل تريد فـعلاً إلغاء عملية   إنشـاء/ تـعديل "),
                              MessageButtons::YesNo, MessageIcon::Question,
                              caption()) != MessageAnswer::Yes)
    return;
  enter(EditState::Browsing);
  if (List2.count() > 0) List2.setSelectedIndex(0);
}

void CardWindow::killer_Click() {
  if (refusesWhileEditing()) return;
  if (!passesGate(ansi("لا بـد من إدخال كلمة السـر ") + lineBreak_ + ansi("Password ضمن الـمربع"),
                  ansi("إسـتخدام محمـي")))
    return;
  if (services_.messages.show(ansi("هـل تريـد فـعلاً حـذف هـذه البطاقـة"), MessageButtons::YesNo,
                              MessageIcon::Question, caption()) != MessageAnswer::Yes)
    return;
  if (!sauver(cards_.remove(cardOfEntry(posListe_)))) return;
  if (List2.count() > 0) List2.setSelectedIndex(0);
}

}  // namespace vardelo
