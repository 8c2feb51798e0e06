#pragma once

#include <optional>

#include "card/card_export.h"
#include "text/ansi_text.h"

namespace vardelo::cli {

// The exit statuses of vardelo-cards.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

// Prints the cards of a card file as JSON.
int runDump(const AnsiText& path, const AnsiText& key);
// Writes a card file from JSON on standard input.
int runBuild(const AnsiText& path, const AnsiText& key);

// The formats in which cards come from other programs.
enum class InterchangeFormat { VCard4, Csv };
// Writes every card of a card file in a format, to a file put in place whole, or to standard
// output.
int runExport(const AnsiText& path, const AnsiText& key, const ExportOptions& options,
              const std::optional<AnsiText>& output);

}  // namespace vardelo::cli
