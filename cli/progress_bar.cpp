/*
 * Draws a percentage bar in place on standard error: each drawing starts with a carriage return
 * and covers the last one, and drawn_ remembers what stands there.
 */
#include "cli/progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace vardelo::cli {
namespace {

constexpr int kWidth = 40;

}  // namespace

ProgressBar::ProgressBar(size_t items)
    : shown_(items > kLeastItems && ::isatty(STDERR_FILENO)), items_(items) {}

void ProgressBar::show(size_t done) {
  if (!shown_) return;
  // items_ is above kLeastItems here, so never zero. 2500 of 10000 gives 25, and then 10 of the 40
  // places are '#'.
  const int hundredths = static_cast<int>(100 * done / items_);
  if (hundredths == drawn_) return;
  drawn_ = hundredths;
  const int filled = hundredths * kWidth / 100;
  const std::string bar = std::string(static_cast<size_t>(filled), '#') +
                          std::string(static_cast<size_t>(kWidth - filled), '.');
  std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), hundredths);
  std::fflush(stderr);
}

void ProgressBar::clear() {
  if (!shown_ || drawn_ < 0) return;
  // Spaces over what the bar took: "\r[", the bar, "] ", the percentage.
  std::fprintf(stderr, "\r%*s\r", kWidth + 7, "");
  drawn_ = -1;
}

}  // namespace vardelo::cli
