/*
 * Filters the cards dump would print, through a predicate that borrows the search until
 * writeEveryCard returns.
 */
#include "cli/find_command.h"

#include "cli/card_json.h"
#include "cli/card_output.h"

namespace vardelo::cli {

int runFind(const AnsiText& path, TextSearch search, const AnsiText& key) {
  CardJsonWriter json;
  return writeEveryCard(path, key, json,
                        [&search](const CardTextViews& texts) { return search.foundInAny(texts); });
}

}  // namespace vardelo::cli
