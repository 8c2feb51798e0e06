#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/card.h"

namespace vardelo::cli {

// The JSON keys of a card's name and fields, in the order of the card window.
inline constexpr std::array<std::string_view, kCardTextCount> kCardKeys = {
    "name", "info", "mobile", "phone1", "phone2", "fax", "email1", "email2", "web", "address"};

// The cards as one JSON array in UTF-8, one object a line, keys in the order above.
std::string cardsToJson(const std::vector<Card>& cards);

// The cards of a JSON array of such objects; a missing key is an empty field. Empty, with
// the reason in error, when the text is not such an array or a text has a character that
// Windows-1256 cannot hold.
std::optional<std::vector<Card>> cardsFromJson(std::string_view utf8, std::string& error);

}  // namespace vardelo::cli
