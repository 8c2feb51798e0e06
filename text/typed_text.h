#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/ansi_text.h"

namespace vardelo {

// What the code page takes of a text typed or pasted.
struct TakenText {
  AnsiText text;
  size_t cursor = 0;       // where the cursor given in the typed text lands in text
  std::u32string refused;  // the characters left out, each once, in the order met
};

// Takes each character the code page holds as it is, and each other one in its faithful
// form there when it has one (appendFaithful); the rest is left out.
TakenText takeTyped(std::u16string_view typed, size_t cursor);

}  // namespace vardelo
