#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace vardelo {

// An unsorted list that is never shown: keeps insertion order, raises no event.
class HiddenList : public Control {
 public:
  HiddenList(Window* owner, std::string name);
  ControlKind kind() const override { return ControlKind::HiddenList; }

  int count() const { return static_cast<int>(items_.size()); }
  const AnsiText& item(int index) const { return items_.at(static_cast<size_t>(index)); }
  const std::vector<AnsiText>& items() const { return items_; }
  void append(AnsiText text) { items_.push_back(std::move(text)); }
  void reserve(int n) { items_.reserve(static_cast<size_t>(n)); }
  bool remove(int index);  // false for a position past the last
  void clear();

  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);  // -1 for none; out of range is ignored

 private:
  std::vector<AnsiText> items_;
  int current_ = -1;
};

}  // namespace vardelo
