/*
 * Edits a list of borrowed text views, keeping the current position at -1 or on an existing entry.
 */
#include "platform/hidden_list.h"

namespace vardelo {

HiddenList::HiddenList(Window* owner, std::string name) : Control(owner, std::move(name)) {
  setVisible(false);
}

void HiddenList::setItems(std::vector<std::string_view> texts) {
  items_ = std::move(texts);
  current_ = -1;
}

bool HiddenList::remove(int index) {
  if (index < 0 || index >= count()) return false;
  items_.erase(items_.begin() + index);
  // With entry 3 current, removing entry 1 makes the position 2, still the same text; removing
  // entry 3 leaves none.
  if (current_ == index)
    current_ = -1;
  else if (current_ > index)
    --current_;
  return true;
}

void HiddenList::clear() {
  items_.clear();
  current_ = -1;
}

void HiddenList::setCurrentIndex(int index) {
  if (index < -1 || index >= count()) return;
  current_ = index;
}

}  // namespace vardelo
