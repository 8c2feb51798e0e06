#pragma once

#include "text/ansi_text.h"
#include "text/text_search.h"

namespace vardelo::cli {

// Prints, as dump does, the cards of a card file in which the search's text appears in the
// name or a field; none found is an empty array and a success.
int runFind(const AnsiText& path, TextSearch search, const AnsiText& key);

}  // namespace vardelo::cli
