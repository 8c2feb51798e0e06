#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "controls/control.h"

namespace vardelo {

// A list of texts the user picks from, kept in the case-insensitive order when sorted.
// Setting the selection in code raises onClick at once, every time, also to the entry
// already selected: callers rely on the handler having run when the setter returns.
// The entries are views: of texts the list was given to keep, or of texts that a holder it
// keeps alive holds, so that a list of many names is shown with no copy of them.
class ListBox : public Control {
 public:
  // Texts in the order of a sorted list, put in it ahead of time, on any thread: a list of
  // many is then shown in one step.
  class Sorted {
   private:
    friend class ListBox;
    std::vector<AnsiView> texts_;
    std::shared_ptr<const void> holder_;
  };
  static Sorted sort(std::span<const AnsiView> texts, std::shared_ptr<const void> holder);

  ListBox(Window* owner, std::string name, bool sorted);
  ControlKind kind() const override { return ControlKind::ListBox; }

  bool sorted() const { return sorted_; }
  int count() const { return static_cast<int>(items_.size()); }
  AnsiView item(int index) const { return items_.at(static_cast<size_t>(index)); }
  const std::vector<AnsiView>& items() const { return items_; }
  // The most characters an entry shows: a longer text shows its beginning and stays whole as
  // the entry's item. 0, as at first, shows every text whole.
  int shownLength() const { return shownLength_; }
  void setShownLength(int n);
  // What the entry at index shows of its text.
  AnsiView shownItem(int index) const;

  // Adds a copy of text at the sorted place (after equal entries), or at the end when
  // unsorted. Returns the position taken.
  int addItem(AnsiView text);
  // Replaces every entry in one step, sorting them when the list is sorted.
  void setItems(std::vector<AnsiText> texts);
  // The same with texts that holder holds, which the list keeps for as long as it shows them.
  void setItems(std::span<const AnsiView> texts, std::shared_ptr<const void> holder);
  // The same with texts already in the list's order.
  void setItems(Sorted texts);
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
  std::vector<AnsiView> items_;
  std::shared_ptr<const void> holder_;  // what the entries set in one step look into
  std::deque<AnsiText> added_;          // the entries added one by one: a deque moves none

  int shownLength_ = 0;
  int selected_ = -1;
};

}  // namespace vardelo
