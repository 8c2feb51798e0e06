#pragma once

#include <functional>
#include <vector>

#include "controls/control.h"

namespace vardelo {

// A list of texts the user picks from, kept in the case-insensitive order when sorted.
// Setting the selection in code raises onClick at once, every time, also to the entry
// already selected: callers rely on the handler having run when the setter returns.
class ListBox : public Control {
 public:
  ListBox(Window* owner, std::string name, bool sorted);
  ControlKind kind() const override { return ControlKind::ListBox; }

  bool sorted() const { return sorted_; }
  int count() const { return static_cast<int>(items_.size()); }
  const AnsiText& item(int index) const { return items_.at(static_cast<size_t>(index)); }
  const std::vector<AnsiText>& items() const { return items_; }
  // The most characters an entry shows: a longer text shows its beginning and stays whole as
  // the entry's item. 0, as at first, shows every text whole.
  int shownLength() const { return shownLength_; }
  void setShownLength(int n);
  // What the entry at index shows of its text.
  AnsiView shownItem(int index) const;

  // Adds at the sorted place (after equal entries), or at the end when unsorted.
  // Returns the position taken.
  int addItem(AnsiText text);
  // Replaces every entry in one step, sorting them when the list is sorted.
  void setItems(std::vector<AnsiText> texts);
  void removeItem(int index);  // an index out of range is ignored
  void clear();

  int selectedIndex() const { return selected_; }
  // The selected entry's text, empty when none is selected.
  AnsiText selectedText() const;
  // -1 clears the selection. Raises onClick. An index out of range is ignored.
  void setSelectedIndex(int index);
  // The user picked an entry: same as a selection set in code.
  void userSelected(int index) { setSelectedIndex(index); }
  // The user double-clicked the selected entry.
  void userDoubleClicked() {
    if (onDblClick) onDblClick();
  }

  // The first entry from the top that begins with prefix as an Arabic reader looks for it
  // (letter case, vowel marks, tatweel and the forms of alef do not count: PrefixSearch);
  // -1 if none.
  int findPrefix(const AnsiText& prefix) const;

  std::function<void()> onClick;
  std::function<void()> onDblClick;

 private:
  bool sorted_;
  std::vector<AnsiText> items_;
  int shownLength_ = 0;
  int selected_ = -1;
};

}  // namespace vardelo
