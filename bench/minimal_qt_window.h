// The floor of the program's start: its two windows as plain Qt widgets.
#pragma once

#include <QWidget>
#include <future>
#include <memory>
#include <optional>

#include "text/ansi_text.h"

namespace vardelo::bench {

// A card file for the card window to show, and the key its texts are encoded with.
struct CardFileToShow {
  AnsiText path;
  AnsiText codecKey;
};

// What the card window shows of a card file, read while the splash shows.
struct ShownCards;

// The splash, then the card window as a person sees it at the start on an empty card file,
// built of plain Qt widgets with the same menus, controls, texts, fonts, colours and places.
// With a card file, the card window shows its names and its first card as well, and does
// no more for them than any program must. A QApplication must exist.
class MinimalQtWindow {
 public:
  explicit MinimalQtWindow(std::optional<CardFileToShow> cards = std::nullopt);
  ~MinimalQtWindow();
  // Shows the splash, and reads the card file on a thread of its own meanwhile; half a second
  // later its timer shows the card window in its place, as the program's splash does.
  void show();
  // The card window's name field: its first paint is the first card shown.
  QWidget& nameField() const;

 private:
  std::unique_ptr<QWidget> splash_;
  std::unique_ptr<QWidget> card_;
  std::optional<CardFileToShow> cardFile_;
  std::future<std::unique_ptr<ShownCards>> reading_;  // only while the splash shows
};

}  // namespace vardelo::bench
