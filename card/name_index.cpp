/*
 * Counts equal names through a hash table of places, with linear probing. Names are compared in
 * the caller's list, so after build each added name must go through addLast, and any other change
 * needs a new build.
 */
#include "card/name_index.h"

#include <bit>
#include <functional>
#include <string_view>

namespace vardelo {

void NameIndex::build(const std::vector<AnsiView>& names) {
  // At most half full, so that a look seldom goes beyond a slot or two.
  slots_.assign(std::bit_ceil(std::max<size_t>(16, 2 * names.capacity())), 0);
  used_ = 0;
  for (size_t i = 0; i < names.size(); ++i) place(static_cast<uint32_t>(i), names);
}

void NameIndex::addLast(const std::vector<AnsiView>& names) {
  // With 256 slots, the 129th name rebuilds the table; build already takes in the last name.
  if (2 * (used_ + 1) > slots_.size()) {
    build(names);
    return;
  }
  place(static_cast<uint32_t>(names.size() - 1), names);
}

size_t NameIndex::count(AnsiView name, const std::vector<AnsiView>& names) const {
  if (slots_.empty()) return 0;
  size_t found = 0;
  // The walk ends at the first free slot, which the half-full limit guarantees.
  for (size_t slot = home(name); slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1))
    if (names[slots_[slot] - 1] == name) ++found;
  return found;
}

void NameIndex::clear() {
  slots_.clear();
  used_ = 0;
}

size_t NameIndex::home(AnsiView name) const {
  return std::hash<std::string_view>{}(name.bytes()) & (slots_.size() - 1);
}

void NameIndex::place(uint32_t index, const std::vector<AnsiView>& names) {
  size_t slot = home(names[index]);
  while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
  slots_[slot] = index + 1;
  ++used_;
}

}  // namespace vardelo
