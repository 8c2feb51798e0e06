// Editing: the edit states, the six card commands and the edit password that guards three.
#include "card/edit_password.h"
#include "window/card_text_names.h"
#include "window/card_window.h"

namespace vardelo {

bool CardWindow::passesGate(const AnsiText& typed, const AnsiText& wrongPasswordPrompt,
                            const AnsiText& wrongPasswordTitle) {
  switch (checkPassword(editPasswordHash_, typed.bytes())) {
    case PasswordCheck::Matches:
      return true;
    case PasswordCheck::Differs:
      tell({wrongPasswordPrompt}, wrongPasswordTitle);
      return false;
    case PasswordCheck::Unusable:
      break;
  }
  tell({ansi("كلمة مرور التحرير في ملف الإعدادات غير صالحة، فلا يمكن إنشاء البطاقات ولا "
             "تعديلها ولا حذفها :"),
        settingsSource_, ansi("لتعيين كلمة مرور جديدة : vardelo-cards set-password")});
  return false;
}

bool CardWindow::passesEditGate() {
  return passesGate(pass.text(),
                    joined({ansi("تفضل بإدخال كلمة المرور"), ansi(" Password.ضمن حقل")}),
                    ansi("عملية محمية"));
}

void CardWindow::enter(EditState state) {
  // A save or a cancel ends the edit, and the work it recorded needs no offer any more.
  if (state == EditState::Browsing && state_ != EditState::Browsing) endRecord();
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
  // An edit begins at the name, whatever had the focus: what is typed next is the card's.
  if (state != EditState::Browsing) Text1.setFocus();
}

void CardWindow::showBrowsingRefusal() {
  tell({ansi("غير ممكن ،تجري الآن عملية إنشاء أو تعديل"),
        ansi("لاستطلاع القائمة ألغ عملية الإنشاء أو التعديل")},
       ansi("الإستطلاع موقف"));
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
  switch (refusal.why) {
    case Refusal::BlankName:
      // Asked as a question, though either answer goes back to the card.
      (void)confirm(ansi("يرجى إدخال إسم الشخص أو الهيئة"), ansi("إسم المراسل"));
      return;
    case Refusal::NameTaken:
      tell({ansi("توجد في القائمة بطاقة أخرى بهذا الإسم، ولا يمكن حفظ بطاقتين بإسم واحد :"),
            Text1.text(), ansi("يرجى تغيير الإسم ثم الحفظ من جديد")});
      return;
    case Refusal::FileFull:
      tell({ansi("بلغ ملف البطاقات أقصى عدد من البطاقات (32767)، ولا يمكن إضافة بطاقة أخرى إليه")});
      return;
    case Refusal::HoldsSeparator:
      tell({ansi("لا يمكن أن يحتوي حقل « ") + field + ansi(" » على الحرف ¶"),
            ansi("فهذا الحرف يفصل بين حقول البطاقة المحفوظة، يرجى حذفه ثم الحفظ من جديد")});
      return;
    case Refusal::LooksEncoded:
      tell({ansi("يبدأ حقل « ") + field + ansi(" » وينتهي بحروف التحكم التي تحيط بالنص المرمز،"),
            ansi("فلا يُقرأ كما كُتب، يرجى حذفها ثم الحفظ من جديد")});
      return;
  }
}

void CardWindow::showOriginalOnDisk(OnDisk original) {
  if (original == OnDisk::AsLoaded) return;
  inform({original == OnDisk::Changed
              ? ansi("عُدلت هذه البطاقة في الملف من مكان آخر بعد أن فُتحت هنا،")
              : ansi("حُذفت هذه البطاقة من الملف من مكان آخر بعد أن فُتحت هنا،"),
          ansi("وقد حُفظت نسختك منها كما تراها الآن")});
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
  if (!confirmLoss(ansi("هل تريد فـعلاً إلغاء عملية   إنشـاء/ تـعديل "))) return;
  enter(EditState::Browsing);
  if (List2.count() > 0) List2.setSelectedIndex(0);
}

void CardWindow::killer_Click() {
  if (refusesWhileEditing()) return;
  if (!passesGate(pass.text(),
                  joined({ansi("لا بـد من إدخال كلمة السـر "), ansi("Password ضمن الـمربع")}),
                  ansi("إسـتخدام محمـي")))
    return;
  const AnsiText question = ansi("هـل تريـد فـعلاً حـذف هـذه البطاقـة");
  if (!confirmLoss(posListe_ >= 0 && posListe_ < List2.count()
                       ? joined({question, AnsiText(List2.item(posListe_))})
                       : question))
    return;
  if (!sauver(cards_.remove(cardOfEntry(posListe_)))) return;
  if (List2.count() > 0) List2.setSelectedIndex(0);
}

}  // namespace vardelo
