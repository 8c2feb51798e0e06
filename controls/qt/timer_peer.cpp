#include "controls/qt/timer_peer.h"

#include "controls/application.h"

namespace vardelo {

TimerPeer::TimerPeer(Timer& timer, const Application& app) : timer_(timer), app_(app) {
  clock_.setTimerType(Qt::PreciseTimer);
  connect(&clock_, &QTimer::timeout, this, &TimerPeer::elapsed);
}

void TimerPeer::changed(Property what) {
  if (what != Property::Interval) return;
  if (timer_.running())
    clock_.start(timer_.interval());
  else
    clock_.stop();
}

void TimerPeer::elapsed() {
  if (app_.ended()) {
    clock_.stop();
    return;
  }
  timer_.tick();
}

}  // namespace vardelo
