#pragma once

#include <string_view>

#include "platform/ansi_text.h"

namespace vardelo {

// Encodes a plain text, or decodes a text in the codec wrapper; empty on every failure.
AnsiText codeur(std::string_view key, std::string_view text);

// Whether a text stands in the codec's wrapper of four code-1 characters at each end: the
// texts the codec decodes.
bool isWrapped(std::string_view text);

// How a stored title or body reads: decoded when it is wrapped and decodes, else as it is
// stored (the codec alone would encode a stored text that is not wrapped).
AnsiText decodedOrKept(std::string_view key, std::string_view stored);

}  // namespace vardelo
