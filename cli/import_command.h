#pragma once

#include <optional>

#include "cli/commands.h"
#include "text/ansi_text.h"

namespace vardelo::cli {

// Adds the contacts of a vCard or CSV file, or of standard input when there is none, to a
// card file, made when it is missing; each contact left out or changed on the way is named on
// standard error, and a summary ends the run. The file is written whole once, and not at all
// when nothing is added; an input with no contact at all fails.
int runImport(const AnsiText& path, const AnsiText& key, InterchangeFormat format,
              const std::optional<AnsiText>& input);

}  // namespace vardelo::cli
