#pragma once

#include <cstddef>
#include <vector>

#include "card/card_file_check.h"
#include "text/ansi_text.h"

namespace vardelo {

// Enough lines of a damaged file to know it by, in a box that still fits the screen.
inline constexpr size_t kMostDamageLinesShown = 10;

// The lines of a message, in Arabic, that name what is wrong with a damaged card file: each
// line of the file at fault, the first most of them, then how many more there are.
std::vector<AnsiText> damageLines(const CardFileCheck& check, size_t most);

}  // namespace vardelo
