#pragma once

#include <vector>

#include "card/contact_import.h"
#include "text/ansi_text.h"

namespace vardelo {

// The lines of the box that ends an import into the card window, in Arabic: what came in
// from the file at source, and each contact left out or changed, with why. addedNames are
// the names of the cards the import added, in order, as the name list shows them.
std::vector<AnsiText> importReportLines(const ImportReport& report, const AnsiText& source,
                                        const std::vector<AnsiText>& addedNames);

}  // namespace vardelo
