#pragma once

#include <array>
#include <string>
#include <string_view>

#include "card/card.h"
#include "card/card_file.h"
#include "card/codec.h"

namespace vardelo {

// The ten texts of one card, in the order of CardText, plain Windows-1256.
using CardTextViews = std::array<AnsiView, kCardTextCount>;

// Reads a card file one card at a time and decodes it, for the tools that go through a
// whole file: only a block of the file and one card are held.
class DecodedCardReader {
 public:
  explicit DecodedCardReader(const CodecKey& key) : key_(key) {}
  // Fails when the file cannot be read.
  Status open(const AnsiText& path) { return cards_.open(path); }
  // A failure when the file could not be opened, or could not be read to its end.
  const Status& status() const { return cards_.status(); }
  // The next card, valid until the next call; none at the end of the file or when a read
  // fails on the way. A text that does not decode is given as stored.
  const CardTextViews* next();
  // Whether the name and the body of the card last given decoded.
  bool nameRead() const { return nameRead_; }
  bool bodyRead() const { return bodyRead_; }

 private:
  CodecKey key_;
  CardFileReader cards_;
  AnsiText name_, body_;  // decoded; the same two strings serve every card
  CardTextViews texts_;
  bool nameRead_ = true;
  bool bodyRead_ = true;
};

}  // namespace vardelo
