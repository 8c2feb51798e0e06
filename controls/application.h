#pragma once

#include <functional>
#include <vector>

namespace vardelo {

class Window;

// The running program: its windows, which of them is active, and its end.
class Application {
 public:
  const std::vector<Window*>& windows() const { return windows_; }
  Window* activeWindow() const { return active_; }

  // Makes a window the active one; runs its onActivate when it was not already.
  void activate(Window* w);
  // A window closed or hid: the activation goes back to the last one active that is shown.
  void windowWentAway(Window* w);

  // Ends at once: every window closes without running a handler, and timers stop.
  void end();
  bool ended() const { return ended_; }
  // Whether some window is still loaded; the program ends when none is.
  bool anyWindowLoaded() const;

  // Told when the program ends, so the event loop can stop.
  std::function<void()> onEnd;

 private:
  friend class Window;
  void add(Window* w) { windows_.push_back(w); }
  void remove(Window* w);

  std::vector<Window*> windows_;
  std::vector<Window*> activationOrder_;  // most recent last
  Window* active_ = nullptr;
  bool ended_ = false;
};

}  // namespace vardelo
