#include "card/decoded_card_reader.h"

#include <algorithm>
#include <optional>

#include "card/field_split.h"

namespace vardelo {

const CardTextViews* DecodedCardReader::next() {
  const std::optional<StoredCardView> card = cards_.next();
  if (!card) return nullptr;
  nameRead_ = readStored(key_, card->title, name_);
  bodyRead_ = readStored(key_, card->body, body_);
  texts_[0] = name_;
  const auto fields = fieldSplit(body_, kBodySeparator);
  std::copy(fields.begin(), fields.begin() + kBodyFieldCount, texts_.begin() + 1);
  return &texts_;
}

}  // namespace vardelo
