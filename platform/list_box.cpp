/*
 * Keeps the entries of a list, sorted or in order of arrival, together with the selected index. A
 * single insertion or removal goes to the peer by its index, while replacing or emptying the list
 * is notified as a whole; in each case the entries and the selection are up to date first. A
 * sorted list takes its order from the shared Collation.
 */
#include "platform/list_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/collation.h"

namespace vardelo {

ListBox::ListBox(Window* owner, std::string name, bool sorted)
    : Control(owner, std::move(name)), sorted_(sorted) {}

int ListBox::addItem(AnsiText text) {
  auto at = items_.end();
  if (sorted_) {
    const Collation& order = Collation::instance();
    // The place found lies after entries that compare equal: a text equal to entries 2 and 3 goes
    // in at 4.
    at = std::upper_bound(
        items_.begin(), items_.end(), text,
        [&](const AnsiText& a, const AnsiText& b) { return order.compare(a, b) < 0; });
  }
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, std::move(text));
  // With entry 2 selected, an insertion at 2 or before moves the selection to 3; -1 is below every
  // index and stays.
  if (selected_ >= index) ++selected_;
  if (peer()) peer()->itemInserted(index);
  return index;
}

void ListBox::setItems(std::vector<AnsiText> texts) {
  if (sorted_ && texts.size() > 1) {
    // One key per text, then a sort on the keys; equal keys keep their order, as texts
    // added one by one would. The first eight bytes of a key, as a number, settle most
    // comparisons without touching the key itself.
    const Collation& order = Collation::instance();
    struct Entry {
      std::uint64_t head;
      std::uint32_t index;
    };
    std::vector<std::string> keys;
    std::vector<Entry> entries;
    keys.reserve(texts.size());
    entries.reserve(texts.size());
    for (const AnsiText& t : texts) {
      keys.push_back(order.sortKey(t));
      std::uint64_t head = 0;
      const std::string& key = keys.back();
      // The first byte lands highest, so numbers compare as the bytes do. Shorter keys are filled
      // with zeros: 2A 05 becomes 2A05000000000000.
      for (size_t i = 0; i < 8; ++i)
        head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
      entries.push_back({head, static_cast<std::uint32_t>(entries.size())});
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
      if (a.head != b.head) return a.head < b.head;
      const int c = keys[a.index].compare(keys[b.index]);
      // std::sort is not stable, so the original index has to decide between equal keys.
      return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<AnsiText> sortedTexts;
    sortedTexts.reserve(texts.size());
    for (const Entry& e : entries) sortedTexts.push_back(std::move(texts[e.index]));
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
  // Runs even when the index is unchanged or -1, but not for one out of range.
  if (onClick) onClick();
}

int ListBox::findPrefix(const AnsiText& prefix) const {
  const AnsiText wanted = foldCase(prefix);  // once, not for every entry
  for (int i = 0; i < count(); ++i)
    if (startsWithFolded(items_[static_cast<size_t>(i)], wanted)) return i;
  return -1;
}

}  // namespace vardelo
