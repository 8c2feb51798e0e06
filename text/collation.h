#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "text/ansi_text.h"

namespace vardelo {

// What the quick order of Collation::sorted knows of one character of the code page: the ranks
// of the primary weights that ICU gives it, counted among those of all the characters of the
// code page (no rank for a character without a primary weight); or, with onlyIcu, that only
// ICU can place a text holding it.
struct CharacterRanks {
  static constexpr int kMost = 3;  // "…" weighs as three full stops

  bool onlyIcu = false;
  std::uint8_t count = 0;
  std::array<std::uint8_t, kMost> ranks{};
};

// Case-insensitive order of Windows-1256 texts, the order of a sorted list box: ICU's Arabic
// collation at secondary strength (letter case does not count, accents and marks do).
class Collation {
 public:
  Collation();
  ~Collation();
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  // The shared instance; building a collator is costly.
  static const Collation& instance();

  // Negative, zero or positive as a sorts before, with or after b.
  int compare(AnsiView a, AnsiView b) const;

  // A byte key whose plain byte order is the collation order.
  std::string sortKey(AnsiView text) const;

  // The texts in the collation order, equal texts keeping the order they came in: exactly
  // what a stable sort on compare gives, at a fraction of its cost. Safe on any thread.
  std::vector<AnsiView> sorted(std::span<const AnsiView> texts) const;

  // The same order by one ICU sort key per text: slower, but it places any text.
  std::vector<AnsiView> sortedByKeys(std::span<const AnsiView> texts) const;

  // What the quick order of sorted knows of one character.
  const CharacterRanks& ranksOf(unsigned char byte) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vardelo
