#include "platform/list_box.h"

#include <algorithm>
#include <numeric>

#include "platform/collation.h"

namespace vardelo {

ListBox::ListBox(Window* owner, std::string name, bool sorted)
    : Control(owner, std::move(name)), sorted_(sorted) {}

int ListBox::addItem(AnsiText text) {
  auto at = items_.end();
  if (sorted_) {
    const Collation& order = Collation::instance();
    at = std::upper_bound(items_.begin(), items_.end(), text,
                          [&](const AnsiText& a, const AnsiText& b) {
                            return order.compare(a, b) < 0;
                          });
  }
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, std::move(text));
  if (selected_ >= index) ++selected_;
  if (peer()) peer()->itemInserted(index);
  return index;
}

void ListBox::setItems(std::vector<AnsiText> texts) {
  if (sorted_ && texts.size() > 1) {
    // One key per text, then a stable sort on the keys: equal names keep their order,
    // as they would when added one by one.
    const Collation& order = Collation::instance();
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const AnsiText& t : texts) keys.push_back(order.sortKey(t));
    std::vector<size_t> byKey(texts.size());
    std::iota(byKey.begin(), byKey.end(), size_t{0});
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<AnsiText> sortedTexts;
    sortedTexts.reserve(texts.size());
    for (size_t i : byKey) sortedTexts.push_back(std::move(texts[i]));
    texts = std::move(sortedTexts);
  }
  items_ = std::move(texts);
  selected_ = -1;
  notify(Property::Items);
}

void ListBox::removeItem(int index) {
  if (index < 0 || index >= count()) return;
  items_.erase(items_.begin() + index);
  if (selected_ == index)
    selected_ = -1;
  else if (selected_ > index)
    --selected_;
  if (peer()) peer()->itemRemoved(index);
}

void ListBox::clear() {
  if (items_.empty() && selected_ == -1) return;
  items_.clear();
  selected_ = -1;
  notify(Property::Items);
}

AnsiText ListBox::selectedText() const {
  return selected_ >= 0 && selected_ < count() ? items_[static_cast<size_t>(selected_)]
                                               : AnsiText();
}

void ListBox::setSelectedIndex(int index) {
  if (index < -1 || index >= count()) return;
  const bool changed = index != selected_;
  selected_ = index;
  if (changed) notify(Property::Selection);
  if (onClick) onClick();
}

int ListBox::findPrefix(const AnsiText& prefix) const {
  const Collation& order = Collation::instance();
  for (int i = 0; i < count(); ++i)
    if (order.startsWithIgnoringCase(items_[static_cast<size_t>(i)], prefix)) return i;
  return -1;
}

HiddenList::HiddenList(Window* owner, std::string name) : Control(owner, std::move(name)) {
  setVisible(false);
}

bool HiddenList::remove(int index) {
  if (index < 0 || index >= count()) return false;
  items_.erase(items_.begin() + index);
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
