#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card/card.h"

namespace vardelo::cli {

// The JSON keys of a card's name and fields, in the order of the card window.
inline constexpr std::array<std::string_view, kCardTextCount> kCardKeys = {
    "name", "info", "mobile", "phone1", "phone2", "fax", "email1", "email2", "web", "address"};

// Writes cards as one JSON array in UTF-8, one object a line, keys in the order above, as
// they come, into a buffer of its own that the caller sends out whenever it likes.
class CardJsonWriter {
 public:
  void add(const Card& card);
  // A card given as its ten texts, in the order of the keys.
  void add(std::span<const std::string_view, kCardTextCount> texts);
  // Ends the array; nothing may be added after.
  void finish();
  // What has gathered since the last clear.
  std::string_view text() const { return {buffer_.get(), size_}; }
  void clear() { size_ = 0; }

 private:
  // Room for at least more bytes past what has gathered.
  char* room(size_t more);
  void append(std::string_view bytes);

  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool first_ = true;
};

// The cards as one JSON array, as CardJsonWriter writes it.
std::string cardsToJson(const std::vector<Card>& cards);

// The cards of a JSON array of such objects; a missing key is an empty field. Empty, with
// the reason in error, when the text is not such an array or a text has a character that
// Windows-1256 cannot hold.
std::optional<std::vector<Card>> cardsFromJson(std::string_view utf8, std::string& error);

}  // namespace vardelo::cli
