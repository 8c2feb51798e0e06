// The manual page of vardelo-cards, its synopsis and its commands written from the table of
// commands, so that it says what --help says.
#pragma once

#include <string>
#include <string_view>

namespace vardelo::cli {

// The page in roff: pageTemplate with its lines "@SYNOPSIS@" and "@COMMANDS@" replaced by
// the body of those sections.
std::string manualPage(std::string_view pageTemplate);

}  // namespace vardelo::cli
