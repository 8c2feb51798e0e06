#pragma once

#include <QObject>
#include <QTimer>

#include "controls/timer.h"

namespace vardelo {

class Application;

// A Timer on Qt's event loop. Setting the interval starts the count again, 0 stops it;
// it ticks only while its window is loaded and the program has not ended.
class TimerPeer : public QObject, public ControlPeer {
 public:
  TimerPeer(Timer& timer, const Application& app);
  void changed(Property what) override;

 private:
  void elapsed();

  Timer& timer_;
  const Application& app_;
  QTimer clock_;
};

}  // namespace vardelo
