#pragma once

#include "controls/text_box.h"

namespace vardelo {

// What the program's boxes say when they refuse the user's typing.
TypingRefusals typingRefusals();

}  // namespace vardelo
