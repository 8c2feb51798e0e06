#include "cli/find_command.h"

#include "cli/commands.h"

namespace vardelo::cli {

int runFind(const AnsiText& path, TextSearch search, const AnsiText& key) {
  return printCards(path, key,
                    [&search](const CardTextViews& texts) { return search.foundInAny(texts); });
}

}  // namespace vardelo::cli
