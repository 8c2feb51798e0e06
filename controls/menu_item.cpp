/*
 * Links menu items into a tree as they are constructed, children in that order, and runs a chosen
 * command.
 */
#include "controls/menu_item.h"

namespace vardelo {

MenuItem::MenuItem(Window* owner, std::string name, MenuItem* parent)
    : Control(owner, std::move(name)), parent_(parent) {
  if (parent_) parent_->children_.push_back(this);
}

void MenuItem::setCaption(AnsiText c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  notify(Property::Text);
}

void MenuItem::setShortcut(Shortcut s) {
  if (s == shortcut_) return;
  shortcut_ = s;
  notify(Property::Shortcut);
}

void MenuItem::setSeparator(bool s) {
  if (s == separator_) return;
  separator_ = s;
  notify(Property::Separator);
}

void MenuItem::trigger() {
  // Checks the item and its parents up to the top: a command under a disabled menu does not run,
  // even by shortcut.
  for (const MenuItem* m = this; m; m = m->parent_)
    if (!m->enabled() || !m->visible()) return;
  if (onClick) onClick();
}

}  // namespace vardelo
