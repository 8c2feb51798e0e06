#include "controls/window.h"

#include <algorithm>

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

void Window::setFocusedControl(Control* c) {
  if (c == focused_) return;
  focused_ = c;
  std::erase(focusHistory_, c);
  focusHistory_.push_back(c);
}

Control* Window::nextInTabOrder(const Control* from, bool forward) const {
  const std::vector<Control*>& order = tabOrder_.empty() ? controls_ : tabOrder_;
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  if (count == 0) return nullptr;
  const auto found = std::find(order.begin(), order.end(), from);
  // From a control outside the order, Tab starts at its start and Shift+Tab at its end.
  std::ptrdiff_t at = found == order.end() ? (forward ? -1 : count) : found - order.begin();
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    at = ((forward ? at + 1 : at - 1) % count + count) % count;
    Control* next = order[static_cast<size_t>(at)];
    if (next != from && next->takesFocus()) return next;
  }
  return nullptr;
}

void Window::raise(const Control& c) {
  std::erase(raised_, &c);
  raised_.push_back(&c);
}

namespace {

// The kinds of control that hide what lies beneath them; a label lets it show through.
bool hidesBeneath(ControlKind kind) {
  return kind != ControlKind::Label && kind != ControlKind::Timer &&
         kind != ControlKind::MenuItem && kind != ControlKind::Window;
}

const Control& outermostPanelOf(const Control& c) {
  const Control* outer = &c;
  while (outer->container()) outer = outer->container();
  return *outer;
}

}  // namespace

bool Window::hidesUnderAnother(const Control& c) const {
  // Controls stack in the order they were made, below those brought to the front since.
  const auto height = [this](const Control* of) {
    const auto raised = std::find(raised_.begin(), raised_.end(), of);
    const auto made = std::find(controls_.begin(), controls_.end(), of);
    return std::pair(raised == raised_.end() ? -1 : raised - raised_.begin(),
                     made - controls_.begin());
  };
  const Control& base = outermostPanelOf(c);
  const Bounds at = c.boundsInWindow();
  const int middleX = at.left + at.width / 2;
  const int middleY = at.top + at.height / 2;
  for (const Control* other : controls_) {
    if (other == &base || other->container() || !hidesBeneath(other->kind()) || !other->inView() ||
        height(other) < height(&base))
      continue;
    const Bounds& o = other->bounds();
    if (middleX >= o.left && middleX < o.left + o.width && middleY >= o.top &&
        middleY < o.top + o.height)
      return true;
  }
  return false;
}

void Window::keepFocusInReach() {
  if (!focused_ || focused_->takesFocus()) return;
  Control* back = nullptr;
  for (auto it = focusHistory_.rbegin(); it != focusHistory_.rend() && !back; ++it)
    if ((*it)->takesFocus()) back = *it;
  if (!back) back = nextInTabOrder(nullptr, true);
  if (!back) return;
  // Not a focus the person chose: the history keeps the control to come back to later.
  focused_ = back;
  back->setFocus();
}

}  // namespace vardelo
