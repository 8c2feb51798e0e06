// The floor of the program's start: its two windows as plain Qt widgets.
#pragma once

namespace vardelo::bench {

// Shows the splash, then the card window as a person sees it at the start on an empty card
// file, built of plain Qt widgets with the same menus, controls, texts, fonts, colours and
// places; paints them, runs Qt until it is idle, and closes them. A QApplication must exist.
void showMinimalQtWindow();

}  // namespace vardelo::bench
