/*
 * Stores a timer's interval, negatives raised to 0, before announcing it.
 */
#include "platform/timer.h"

namespace vardelo {

void Timer::setInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  notify(Property::Interval);
}

}  // namespace vardelo
