/*
 * Holds a timer's interval and passes its ticks to onTick.
 */
#include "controls/timer.h"

#include "controls/application.h"
#include "controls/window.h"

namespace vardelo {

void Timer::setInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  notify(Property::Interval);
}

void Timer::tick() {
  const Window* window = owner();
  // Without an owner, neither condition can stop the tick.
  if (window && (!window->loaded() || window->application().ended())) return;
  if (onTick) onTick();
}

}  // namespace vardelo
