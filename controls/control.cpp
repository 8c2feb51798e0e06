#include "controls/control.h"

#include "controls/window.h"

namespace vardelo {

Control::Control(Window* owner, std::string name) : owner_(owner), name_(std::move(name)) {
  if (owner_) owner_->addControl(this);
}

void Control::setBounds(Bounds b) {
  if (b == bounds_) return;
  bounds_ = b;
  notify(Property::Bounds);
}

void Control::move(int left, int top) { setBounds({left, top, bounds_.width, bounds_.height}); }

void Control::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  notify(Property::Visible);
}

void Control::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  notify(Property::Enabled);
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

bool Control::hasFocus() const { return owner_ && owner_->focusedControl() == this; }

void Control::setFocus() {
  if (!owner_) return;
  owner_->setFocusedControl(this);
  notify(Property::Focus);
}

}  // namespace vardelo
