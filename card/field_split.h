#pragma once

#include <array>
#include <span>
#include <string_view>

#include "text/ansi_text.h"

namespace vardelo {

// "¶" in Windows-1256: follows every field of a card's body.
inline constexpr char kBodySeparator = '\xB6';
// Follows every field of the recovery record.
inline constexpr char kRecoverySeparator = '}';

inline constexpr size_t kBodyFieldCount = 9;
inline constexpr size_t kFieldSlotCount = 15;

// Cuts a text into fifteen slots in fifteen passes. Each pass takes the text from the start
// position up to the next separator and moves the start past it; a pass that finds no
// separator leaves its slot empty and moves the start back to the beginning, so a text with
// few separators repeats its pieces. Callers take the first slots they have fields for.
// The slots are views into the text.
std::array<AnsiView, kFieldSlotCount> fieldSplit(AnsiView text, char separator);

// A card's body: every field followed by the body separator, the last one included.
AnsiText joinBody(std::span<const AnsiText> fields);

}  // namespace vardelo
