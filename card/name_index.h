#pragma once

#include <cstdint>
#include <vector>

#include "text/ansi_text.h"

namespace vardelo {

// Where the names of a list of cards stand, to tell in about one look how many cards have a
// name. The names stay in their list, which each call is given: the index holds only their
// places, four bytes each.
class NameIndex {
 public:
  // Indexes every name of names, with room for as many as names has room for.
  void build(const std::vector<AnsiView>& names);
  // Indexes the last name of names, just added to them.
  void addLast(const std::vector<AnsiView>& names);
  // How many names of names are this one.
  size_t count(AnsiView name, const std::vector<AnsiView>& names) const;
  void clear();

 private:
  // The first slot to look in for a name.
  size_t home(AnsiView name) const;
  void place(uint32_t index, const std::vector<AnsiView>& names);

  std::vector<uint32_t> slots_;  // each a place in names and one more, 0 when free
  size_t used_ = 0;
};

}  // namespace vardelo
