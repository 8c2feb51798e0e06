/*
 * Holds the state that controls share and passes changes on. A setter returns at once on an equal
 * value, else stores the new one and then tells the peer. Changes of place, visibility, enabling
 * or stacking also go to the window, since the focused control may have gone out of reach. Whether
 * a control can take the focus is worked out on each call from its own state and that of the
 * panels around it.
 */
#include "controls/control.h"

#include "controls/window.h"

namespace vardelo {

Control::Control(Window* owner, std::string name) : owner_(owner), name_(std::move(name)) {
  // Runs before the derived part exists: addControl() may keep the pointer but must not call
  // kind(), which is still pure virtual here.
  if (owner_) owner_->addControl(this);
}

namespace {

// The kinds of control the keyboard works in; a label or a picture takes no focus.
bool takesKeyboard(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ListBox:
    case ControlKind::Button:
    case ControlKind::DriveList:
    case ControlKind::DirList:
    case ControlKind::FileList:
      return true;
    case ControlKind::Label:
    case ControlKind::PictureBox:
    case ControlKind::Timer:
    case ControlKind::MenuItem:
    case ControlKind::Window:
      break;
  }
  return false;
}

bool overlaps(const Bounds& a, const Bounds& b) {
  // Edges that only touch do not count: a control at left 3000 in a window 3000 wide is outside,
  // as 3000 < 3000 is false.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

}  // namespace

void Control::notifyReach(Property what) {
  notify(what);
  if (owner_) owner_->keepFocusInReach();
}

void Control::setBounds(Bounds b) {
  if (b == bounds_) return;
  bounds_ = b;
  notifyReach(Property::Bounds);
}

void Control::move(int left, int top) { setBounds({left, top, bounds_.width, bounds_.height}); }

void Control::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  notifyReach(Property::Visible);
}

void Control::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  notifyReach(Property::Enabled);
}

void Control::setBackColour(Colour c) {
  if (c == back_) return;
  back_ = c;
  notify(Property::Colours);
}

void Control::setForeColour(Colour c) {
  if (c == fore_) return;
  fore_ = c;
  notify(Property::Colours);
}

void Control::setTransparent(bool t) {
  if (t == transparent_) return;
  transparent_ = t;
  notify(Property::Transparent);
}

void Control::setFont(Font f) {
  if (f == font_) return;
  font_ = std::move(f);
  notify(Property::Font);
}

void Control::setToolTip(AnsiText t) {
  if (t == toolTip_) return;
  toolTip_ = std::move(t);
  notify(Property::ToolTip);
}

void Control::setRightToLeft(bool r) {
  if (r == rightToLeft_) return;
  rightToLeft_ = r;
  notify(Property::ReadingOrder);
}

void Control::setAlignment(Alignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  notify(Property::Alignment);
}

void Control::bringToFront() {
  if (owner_) owner_->raise(*this);
  notifyReach(Property::Front);
}

Bounds Control::boundsInWindow() const {
  Bounds at = bounds_;
  // Adds the offsets of the panels outwards: a control at left 300, in a panel at 1200 that lies
  // in another at 150, comes out at 1650. Width and height stay as they are.
  for (const Control* panel = container_; panel; panel = panel->container()) {
    at.left += panel->left();
    at.top += panel->top();
  }
  return at;
}

bool Control::inView() const {
  for (const Control* c = this; c; c = c->container())
    if (!c->visible()) return false;
  // False without an owner, which is what lets takesFocus() use owner_ unchecked after calling
  // inView().
  return owner_ && overlaps(boundsInWindow(), {0, 0, owner_->width(), owner_->height()});
}

bool Control::takesFocus() const {
  for (const Control* c = this; c; c = c->container())
    if (!c->enabled()) return false;
  return takesKeyboard(kind()) && inView() && !owner_->hidesUnderAnother(*this);
}

bool Control::hasFocus() const { return owner_ && owner_->focusedControl() == this; }

void Control::setFocus() {
  if (!owner_ || !takesFocus()) return;
  owner_->setFocusedControl(this);
  notify(Property::Focus);
}

}  // namespace vardelo
