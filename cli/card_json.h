#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card/card.h"
#include "card/card_writer.h"
#include "system/status.h"

namespace vardelo::cli {

// Writes cards as one JSON array in UTF-8, one object per line, keys in the order of kCardKeys,
// as they come.
class CardJsonWriter : public CardWriter {
 public:
  void add(const Card& card);
  void add(std::span<const AnsiView, kCardTextCount> texts) override;
  void finish() override;

 private:
  bool first_ = true;
};

// The cards as one JSON array, as CardJsonWriter writes it.
std::string cardsToJson(const std::vector<Card>& cards);

// Puts into cards those of a JSON array of such objects; a missing key is an empty field.
// Fails when the text is not such an array or a text has a character that Windows-1256
// cannot hold.
Status cardsFromJson(std::string_view utf8, std::vector<Card>& cards);

}  // namespace vardelo::cli
