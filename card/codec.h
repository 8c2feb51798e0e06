#pragma once

#include <string_view>

#include "platform/ansi_text.h"

namespace vardelo {

// Encodes a plain text, or decodes a text in the codec wrapper; empty on every failure.
AnsiText codeur(std::string_view key, std::string_view text);

}  // namespace vardelo
