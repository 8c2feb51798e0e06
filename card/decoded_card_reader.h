#pragma once

#include <array>
#include <string>
#include <string_view>

#include "card/card.h"
#include "card/codec.h"

namespace vardelo {

// The ten texts of one card, in the order of CardText, plain Windows-1256.
using CardTextViews = std::array<AnsiView, kCardTextCount>;

// Decodes stored cards one at a time, for the passes that go through a whole card file: one
// card is held decoded, in the same two texts for every card.
class DecodedCardReader {
 public:
  explicit DecodedCardReader(const CodecKey& key) : key_(key) {}
  // The texts of a stored card, valid until the next call; a title or body that does not
  // decode is given as stored, as the card window shows it.
  const CardTextViews& decoded(AnsiView title, AnsiView body);

 private:
  CodecKey key_;
  AnsiText name_, body_;
  CardTextViews texts_;
};

}  // namespace vardelo
