// Browsing: showing the card of the selected name, its highlight and its size.
#include "window/card_window.h"

namespace vardelo {

void CardWindow::List2_Click() {
  if (state_ != EditState::Browsing) {
    if (restoringSelection_) return;
    showBrowsingRefusal();
    // The highlight goes back to the card being edited, so that saving it replaces its own
    // entry and not the one clicked.
    restoringSelection_ = true;
    List2.setSelectedIndex(posListe_);
    restoringSelection_ = false;
    return;
  }
  trouver();
  posListe_ = static_cast<std::int16_t>(List2.selectedIndex());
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
  for (size_t i = 1; i < fields_.size(); ++i) total += fields_[i]->text().size();
  nbrecaract.setCaption(ansi("  " + std::to_string(total)) + ansi(" : حجم البطاقـة"));
}

}  // namespace vardelo
