#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"

namespace vardelo {

// An unsorted list that is never shown: keeps insertion order, raises no event. Its entries
// are views: whoever fills it keeps what they look into alive for as long as they stand.
class HiddenList : public Control {
 public:
  HiddenList(Window* owner, std::string name);
  ControlKind kind() const override { return ControlKind::HiddenList; }

  int count() const { return static_cast<int>(items_.size()); }
  std::string_view item(int index) const { return items_.at(static_cast<size_t>(index)); }
  const std::vector<std::string_view>& items() const { return items_; }
  void append(std::string_view text) { items_.push_back(text); }
  // Replaces every entry in one step.
  void setItems(std::vector<std::string_view> texts);
  bool remove(int index);  // false for a position past the last
  void clear();

  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);  // -1 for none; out of range is ignored

 private:
  std::vector<std::string_view> items_;
  int current_ = -1;
};

}  // namespace vardelo
