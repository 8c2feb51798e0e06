/*
 * Tracks which window is active and in what order windows were activated. When the active one goes
 * away, activation falls back to the latest still shown. When no window is left loaded, the
 * program ends, once.
 */
#include "controls/application.h"

#include <algorithm>

#include "controls/window.h"

namespace vardelo {

void Application::activate(Window* w) {
  if (ended_ || w == active_ || !w->loaded() || !w->visible()) return;
  active_ = w;
  std::erase(activationOrder_, w);
  activationOrder_.push_back(w);
  if (w->onActivate) w->onActivate();
}

void Application::windowWentAway(Window* w) {
  std::erase(activationOrder_, w);
  if (!anyWindowLoaded()) {
    end();
    return;
  }
  if (active_ != w) return;
  active_ = nullptr;
  for (auto it = activationOrder_.rbegin(); it != activationOrder_.rend(); ++it) {
    if ((*it)->loaded() && (*it)->visible()) {
      // activate() reorders activationOrder_, which invalidates the iterator, so the loop must
      // stop here.
      activate(*it);
      break;
    }
  }
}

void Application::end() {
  if (ended_) return;
  ended_ = true;
  for (Window* w : windows_) w->endWithoutHandlers();
  active_ = nullptr;
  if (onEnd) onEnd();
}

bool Application::anyWindowLoaded() const {
  return std::any_of(windows_.begin(), windows_.end(), [](Window* w) { return w->loaded(); });
}

void Application::remove(Window* w) {
  std::erase(windows_, w);
  std::erase(activationOrder_, w);
  if (active_ == w) active_ = nullptr;
}

}  // namespace vardelo
