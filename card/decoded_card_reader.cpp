/*
 * Decodes a card into two reused buffers and returns views into them: the name, then the first
 * nine slots of the split body.
 */
#include "card/decoded_card_reader.h"

#include <algorithm>

#include "card/field_split.h"

namespace vardelo {

const CardTextViews& DecodedCardReader::decoded(AnsiView title, AnsiView body) {
  readStored(key_, title, name_);
  readStored(key_, body, body_);
  texts_[0] = name_;
  const auto fields = fieldSplit(body_, kBodySeparator);
  std::copy(fields.begin(), fields.begin() + kBodyFieldCount, texts_.begin() + 1);
  return texts_;
}

}  // namespace vardelo
