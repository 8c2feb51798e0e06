#pragma once

#include <functional>

#include "card/decoded_card_reader.h"
#include "platform/ansi_text.h"

namespace vardelo::cli {

// The exit statuses of vardelo-cards.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

// Prints as a JSON array, in file order, the cards of a card file that keep accepts; a card
// that does not decode is named on the standard error, and the run then fails.
int printCards(const AnsiText& path, const AnsiText& key,
               const std::function<bool(const CardTextViews&)>& keep);
// Prints the cards of a card file as JSON.
int runDump(const AnsiText& path, const AnsiText& key);
// Writes a card file from JSON on standard input.
int runBuild(const AnsiText& path, const AnsiText& key);

}  // namespace vardelo::cli
