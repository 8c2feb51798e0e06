#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/ansi_text.h"

namespace vardelo {

inline constexpr const char* kRecoveryFileName = "Saved_tmp.txt";

// The ten fields of the card being edited, kept plain so that a crash loses at most a few
// seconds of typing.
using RecoveryFields = std::array<AnsiText, 10>;

// The record: each field followed by "}", then CR LF; an empty name is written as
// "بدون عـنوان" so that the record never starts with a bare separator.
AnsiText recoveryRecord(const RecoveryFields& fields);

// The ten fields from the first ten slots of the fifteen-pass split at "}".
RecoveryFields splitRecoveryRecord(std::string_view text);

}  // namespace vardelo
