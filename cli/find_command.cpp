#include "cli/find_command.h"

#include <optional>

#include "cli/card_json.h"
#include "cli/card_output.h"

namespace vardelo::cli {

int runFind(const AnsiText& path, TextSearch search, const AnsiText& key) {
  CardJsonWriter json;
  CommandOutput output(std::nullopt);
  return writeEveryCard(path, key, json, output,
                        [&search](const CardTextViews& texts) { return search.foundInAny(texts); });
}

}  // namespace vardelo::cli
