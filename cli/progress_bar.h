#pragma once

#include <cstddef>

namespace vardelo::cli {

// A bar on standard error that fills as a long run goes through its items: shown only on a
// terminal and for more than kLeastItems, so that scripts and short runs see nothing of it.
class ProgressBar {
 public:
  static constexpr size_t kLeastItems = 2000;
  explicit ProgressBar(size_t items);
  // Shows that done of the items are through; the bar is drawn again only when it changes.
  void show(size_t done);
  // Takes the bar off its line, so that a message can stand there; the next show draws it
  // again.
  void clear();

 private:
  bool shown_;
  size_t items_;
  int drawn_ = -1;  // the hundredths drawn, -1 when the line is clear
};

}  // namespace vardelo::cli
