#pragma once

#include "controls/label.h"

namespace vardelo {

// What the About window needs of the card window when it ends the splash.
class SplashHost {
 public:
  virtual ~SplashHost() = default;
  virtual void loadCurrentCardFile() = 0;
  virtual void showCardWindow() = 0;
  virtual const Picture& programIcon() const = 0;
};

}  // namespace vardelo
