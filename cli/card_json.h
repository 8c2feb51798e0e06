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

// Writes cards as one JSON array in UTF-8, one object a line, keys in the order above, as
// they come: the caller sends out what has gathered whenever it likes.
class CardJsonWriter {
 public:
  // Appends to out, which the caller may empty between cards.
  explicit CardJsonWriter(std::string& out) : out_(out) {}
  void add(const Card& card);
  // Ends the array; nothing may be added after.
  void finish();

 private:
  std::string& out_;
  bool first_ = true;
};

// The cards as one JSON array, as CardJsonWriter writes it.
std::string cardsToJson(const std::vector<Card>& cards);

// The cards of a JSON array of such objects; a missing key is an empty field. Empty, with
// the reason in error, when the text is not such an array or a text has a character that
// Windows-1256 cannot hold.
std::optional<std::vector<Card>> cardsFromJson(std::string_view utf8, std::string& error);

}  // namespace vardelo::cli
