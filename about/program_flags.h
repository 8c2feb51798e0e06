#pragma once

#include <cstdint>

namespace vardelo {

// The two program-wide flags that tell the About window's two roles apart.
struct ProgramFlags {
  std::int16_t aPropos = 0;        // 1 once the About window was opened from the menu
  std::int16_t aProposOuvert = 0;  // 1 while the About window is loaded
};

}  // namespace vardelo
