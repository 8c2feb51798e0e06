#include "controls/window.h"

#include "controls/application.h"

namespace vardelo {

Window::Window(Application& app, std::string name) : Control(nullptr, std::move(name)), app_(app) {
  Control::setVisible(false);
  app_.add(this);
}

Window::~Window() { app_.remove(this); }

void Window::setCaption(AnsiText c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  notify(Property::Text);
}

void Window::setIcon(Picture p) {
  if (p == icon_) return;
  icon_ = std::move(p);
  notify(Property::Picture);
}

void Window::setBorderStyle(BorderStyle b) {
  if (b == border_) return;
  border_ = b;
  notify(Property::BorderStyle);
}

void Window::setMinimiseBox(bool m) {
  if (m == minimiseBox_) return;
  minimiseBox_ = m;
  notify(Property::MinimiseBox);
}

void Window::setShowInTaskbar(bool s) {
  if (s == showInTaskbar_) return;
  showInTaskbar_ = s;
  notify(Property::ShowInTaskbar);
}

void Window::setTopMost(bool t) {
  if (t == topMost_) return;
  topMost_ = t;
  notify(Property::TopMost);
}

void Window::setFrameSize(int horizontal, int vertical) {
  if (horizontal == frameWidth_ && vertical == frameHeight_) return;
  frameWidth_ = horizontal;
  frameHeight_ = vertical;
  if (centredOn_) centreOn(centredOn_->first, centredOn_->second);
}

void Window::centreOn(int screenWidth, int screenHeight) {
  centredOn_ = {screenWidth, screenHeight};
  move(centredLeft(screenWidth, outerWidth()), centredTop(screenHeight, outerHeight()));
}

void Window::load() {
  if (loaded_ || app_.ended()) return;
  loaded_ = true;
  displayed_ = false;
  if (onLoad) onLoad();
}

void Window::show() {
  // A show asked for while this window is being shown (by a handler its first display
  // runs) has nothing left to do: the outer show displays and activates.
  if (showing_) return;
  showing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{showing_};
  load();
  if (!loaded_ || app_.ended()) return;
  if (!visible()) {
    Control::setVisible(true);
    if (!displayed_) {
      displayed_ = true;
      if (onResize) onResize();
      if (!loaded_ || app_.ended()) return;
    }
  } else {
    // Shown already: back from the task bar, and in front of the other windows.
    setState(WindowState::Normal);
    if (!loaded_ || app_.ended()) return;
    bringToFront();
  }
  app_.activate(this);
}

void Window::hide() {
  if (!visible()) return;
  Control::setVisible(false);
  app_.windowWentAway(this);
}

bool Window::close() {
  if (!loaded_ || closing_) return false;
  closing_ = true;
  bool cancel = false;
  if (onUnload) onUnload(cancel);
  closing_ = false;
  if (app_.ended()) return true;
  if (cancel) return false;
  loaded_ = false;
  displayed_ = false;
  Control::setVisible(false);
  app_.windowWentAway(this);
  return true;
}

void Window::endWithoutHandlers() {
  loaded_ = false;
  Control::setVisible(false);
}

void Window::setState(WindowState s) {
  if (s == state_) return;
  state_ = s;
  notify(Property::State);
  if (onResize) onResize();
}

void Window::drawPicture(const Picture& p, int x, int y) {
  image_.push_back({p, x, y});
  notify(Property::Image);
}

void Window::setFocusedControl(Control* c) { focused_ = c; }

}  // namespace vardelo
