#pragma once

#include <span>
#include <string_view>

#include "card/card.h"
#include "system/byte_buffer.h"

namespace vardelo {

// Writes cards one after the other in a format other programs read, in UTF-8, into a buffer
// of its own that the caller sends out whenever it likes: the formats of dump and export.
class CardWriter {
 public:
  virtual ~CardWriter() = default;
  // A card given as its ten texts in Windows-1256, in the order of CardText.
  virtual void add(std::span<const AnsiView, kCardTextCount> texts) = 0;
  // Ends the output; nothing may be added after.
  virtual void finish() {}
  // The output gathered since the last clear.
  std::string_view text() const { return buffer_.view(); }
  void clear() { buffer_.clear(); }

 protected:
  ByteBuffer buffer_;
};

}  // namespace vardelo
