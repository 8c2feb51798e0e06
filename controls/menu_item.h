#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/control.h"

namespace vardelo {

// A key with its modifiers, for menu shortcuts.
struct Shortcut {
  int key = 0;  // 0: none; else a key code (F1 = 112 ... F12 = 123, letters by their capital)
  bool ctrl = false;
  bool shift = false;
  bool empty() const { return key == 0; }
  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// An entry of the menu bar, a menu's command or a separator line.
class MenuItem : public Control {
 public:
  MenuItem(Window* owner, std::string name, MenuItem* parent = nullptr);
  ControlKind kind() const override { return ControlKind::MenuItem; }

  const AnsiText& caption() const { return caption_; }
  void setCaption(AnsiText c);
  const Shortcut& shortcut() const { return shortcut_; }
  void setShortcut(Shortcut s);
  bool separator() const { return separator_; }
  void setSeparator(bool s);
  MenuItem* parent() const { return parent_; }
  const std::vector<MenuItem*>& children() const { return children_; }

  // The user chose it, by click or shortcut: a disabled or hidden item does nothing.
  void trigger();

  std::function<void()> onClick;

 private:
  AnsiText caption_;
  Shortcut shortcut_;
  bool separator_ = false;
  MenuItem* parent_;
  std::vector<MenuItem*> children_;
};

}  // namespace vardelo
