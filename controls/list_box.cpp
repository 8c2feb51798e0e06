/*
 * Keeps a list's entries as views, whose texts live in added_ or with holder_. The setItems()
 * overloads all end in the one taking Sorted, which replaces everything and drops the selection.
 * Single insertions and removals shift the selected index, so that it stays on the same entry.
 */
#include "controls/list_box.h"

#include <algorithm>

#include "text/collation.h"
#include "text/text_search.h"

namespace vardelo {

ListBox::Sorted ListBox::sort(std::span<const AnsiView> texts, std::shared_ptr<const void> holder) {
  Sorted sorted;
  // Touches no list, and the holder travels with the views so that their texts outlive the wait
  // until setItems().
  sorted.texts_ = Collation::instance().sorted(texts);
  sorted.holder_ = std::move(holder);
  return sorted;
}

ListBox::ListBox(Window* owner, std::string name, bool sorted)
    : Control(owner, std::move(name)), sorted_(sorted) {}

int ListBox::addItem(AnsiView text) {
  // The view must look into the list's own copy, not the caller's text, which may be gone after
  // the call.
  const AnsiView kept = added_.emplace_back(text);
  auto at = items_.end();
  if (sorted_) {
    const Collation& order = Collation::instance();
    // upper_bound gives the place after equals: adding "b" to "a", "b", "c" returns 2.
    at = std::upper_bound(items_.begin(), items_.end(), kept,
                          [&](AnsiView a, AnsiView b) { return order.compare(a, b) < 0; });
  }
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, kept);
  // With entry 2 selected, an insertion at 2 makes it 3; -1 stays -1.
  if (selected_ >= index) ++selected_;
  if (peer()) peer()->itemInserted(index);
  return index;
}

void ListBox::setItems(std::vector<AnsiText> texts) {
  auto held = std::make_shared<const std::vector<AnsiText>>(std::move(texts));
  const std::vector<AnsiView> views(held->begin(), held->end());
  setItems(views, std::move(held));
}

void ListBox::setItems(std::span<const AnsiView> texts, std::shared_ptr<const void> holder) {
  if (sorted_) {
    setItems(sort(texts, std::move(holder)));
    return;
  }
  Sorted inOrder;
  inOrder.texts_.assign(texts.begin(), texts.end());
  inOrder.holder_ = std::move(holder);
  setItems(std::move(inOrder));
}

void ListBox::setItems(Sorted texts) {
  // The views are replaced before the old holder and added_ let go of the texts they looked into.
  items_ = std::move(texts.texts_);
  holder_ = std::move(texts.holder_);
  added_.clear();
  selected_ = -1;
  notify(Property::Items);
}

void ListBox::setShownLength(int n) {
  if (n == shownLength_) return;
  shownLength_ = n;
  notify(Property::Items);
}

AnsiView ListBox::shownItem(int index) const {
  // item() throws std::out_of_range on a bad index.
  const AnsiView text = item(index);
  return shownLength_ > 0 ? text.substr(0, static_cast<size_t>(shownLength_)) : text;
}

void ListBox::removeItem(int index) {
  if (index < 0 || index >= count()) return;
  items_.erase(items_.begin() + index);
  // With 4 selected, removing 2 leaves 3 selected; removing 4 itself selects nothing, and onClick
  // does not run.
  if (selected_ == index)
    selected_ = -1;
  else if (selected_ > index)
    --selected_;
  if (peer()) peer()->itemRemoved(index);
}

void ListBox::clear() {
  if (items_.empty() && selected_ == -1) return;
  items_.clear();
  holder_.reset();
  added_.clear();
  selected_ = -1;
  notify(Property::Items);
}

AnsiText ListBox::selectedText() const {
  return selected_ >= 0 && selected_ < count() ? AnsiText(items_[static_cast<size_t>(selected_)])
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
  const PrefixSearch search(prefix);  // folded once, not for every entry
  // Goes through from the top, so it needs no sorted list.
  for (int i = 0; i < count(); ++i)
    if (search.begins(items_[static_cast<size_t>(i)])) return i;
  return -1;
}

}  // namespace vardelo
