#pragma once

#include <string_view>

#include "card/card.h"
#include "text/ansi_text.h"

namespace vardelo {

inline constexpr const char* kRecoveryFileName = "Saved_tmp.txt";

// The record of the card being edited, kept plain so that a crash loses at most a few
// seconds of typing: each of its ten texts followed by "}", then CR LF. An empty name is
// written as "بدون عـنوان" so that the record never starts with a bare separator.
AnsiText recoveryRecord(const Card& card);

// The ten texts from the first ten slots of the fifteen-pass split at "}".
Card splitRecoveryRecord(AnsiView text);

}  // namespace vardelo
