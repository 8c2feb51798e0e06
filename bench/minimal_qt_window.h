// The floor of the program's start: its two windows as plain Qt widgets.
#pragma once

#include <QWidget>
#include <memory>

namespace vardelo::bench {

// The splash, then the card window as a person sees it at the start on an empty card file,
// built of plain Qt widgets with the same menus, controls, texts, fonts, colours and places.
// A QApplication must exist.
class MinimalQtWindow {
 public:
  MinimalQtWindow();
  // Shows the splash; half a second later its timer shows the card window in its place, as
  // the program's splash does.
  void show();
  // The card window's name field: its first paint is the first card shown.
  QWidget& nameField() const;

 private:
  std::unique_ptr<QWidget> splash_;
  std::unique_ptr<QWidget> card_;
};

}  // namespace vardelo::bench
