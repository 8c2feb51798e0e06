#pragma once

#include <functional>

#include "controls/control.h"

namespace vardelo {

// Ticks every interval milliseconds on the user-interface thread; 0 stops it.
// Setting the interval, even to the same value, starts the count again.
class Timer : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::Timer; }

  int interval() const { return interval_; }
  void setInterval(int ms);
  bool running() const { return interval_ > 0; }
  // Called by whatever drives the timer: the event loop, or a test's clock.
  // Does nothing while the window is unloaded or after the program ended.
  void tick();

  std::function<void()> onTick;

 private:
  int interval_ = 0;
};

}  // namespace vardelo
