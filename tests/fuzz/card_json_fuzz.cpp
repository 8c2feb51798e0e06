// The command-line tool's JSON over any bytes: the input is parsed as JSON, and its bytes
// after the first, cut at the first byte, are the texts of cards, ten a card.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/card_json.h"
#include "tests/fuzz/fuzz_check.h"

namespace vardelo {
namespace {

// Cards written as JSON are valid UTF-8 of the code page's characters and parse back the
// same.
void checkWrittenAndParsed(const std::vector<Card>& cards) {
  const std::string json = cli::cardsToJson(cards);
  CHECK(fromUtf8(json).has_value());
  std::vector<Card> parsed;
  CHECK(cli::cardsFromJson(json, parsed).ok());
  CHECK(parsed == cards);
}

// The cards of a text cut at every separator, ten texts a card.
std::vector<Card> cardsCutFrom(std::string_view text, char separator) {
  std::vector<Card> cards;
  for (std::size_t field = 0; !text.empty(); ++field) {
    if (field % kCardTextCount == 0) cards.emplace_back();
    const std::size_t end = text.find(separator);
    cards.back().texts[field % kCardTextCount] = AnsiText::fromBytes(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return cards;
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Any bytes parse to cards, or are refused with a reason.
  std::vector<Card> cards;
  const Status parsed = cli::cardsFromJson(input, cards);
  CHECK(parsed.ok() == parsed.reason().empty());
  if (parsed.ok()) checkWrittenAndParsed(cards);

  // Cards of any texts of the code page go through JSON unchanged.
  if (size > 0) checkWrittenAndParsed(cardsCutFrom(input.substr(1), input[0]));
  return 0;
}
