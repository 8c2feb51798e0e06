// Browsing: showing the card of the selected name, its highlight and its size.
#include "window/card_window.h"

namespace vardelo {

void CardWindow::List2_Click() {
  if (mode_ == 1) {
    if (restoringSelection_) return;
    services_.messages.show(ansi("غير ممكن ،تجري الآن عملية إنشاء أو تعديل") + lineBreak_ +
                                ansi("لاستطلاع القائمة ألغ عملية الإنشاء أو التعديل"),
                            MessageButtons::Ok, MessageIcon::Critical, ansi("الإستطلاع موقف"));
    // The highlight goes back to the card being edited, so that saving it removes its own
    // entry and not the one clicked.
    restoringSelection_ = true;
    List2.setSelectedIndex(posListe_);
    restoringSelection_ = false;
    return;
  }
  tampon_.clear();
  converter.setText(List2.selectedText());
  codetitre();
  trouver();
  posListe_ = static_cast<std::int16_t>(List2.selectedIndex());
  posCode_ = static_cast<std::int16_t>(Combo1.currentIndex());
  // Only the blank entry that a missing card file leaves is taken away: a stored card with
  // a short name, or none, is shown like any other.
  if (blankEntryPending_ && List2.selectedIndex() >= 0 && List2.selectedText().empty()) {
    suppress();
    blankEntryPending_ = false;
  }
  Text1.setBackColour(Colour::rgb(255, 159, 255));
  Timecolor.setInterval(500);
  hadjm();
}

void CardWindow::finder_Change() {
  // Setting the selection runs the selection handler, also when it stays where it was, so
  // the handler runs once a change: while a card is edited, one refusal a keystroke.
  List2.setSelectedIndex(List2.findPrefix(finder.text()));
}

void CardWindow::timecolor_Timer() {
  Text1.setBackColour(Colour::rgb(195, 255, 71));
  Timecolor.setInterval(0);
}

void CardWindow::hadjm() {
  size_t total = 0;
  for (int i = 1; i < 10; ++i) total += field(i)->text().size();
  nbrecaract.setCaption("  " + std::to_string(total) + ansi(" : حجم البطاقـة"));
}

}  // namespace vardelo
