#pragma once

#include "platform/ansi_text.h"

namespace vardelo::cli {

// The exit statuses of vardelo-cards.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

// Prints the cards of a card file as JSON.
int runDump(const AnsiText& path, const AnsiText& key);
// Writes a card file from JSON on standard input.
int runBuild(const AnsiText& path, const AnsiText& key);

}  // namespace vardelo::cli
