#include "card/field_split.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vardelo {
namespace {

constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7F;

// The top bit of each byte of word that is zero, and no other bit.
std::uint64_t zeroBytes(std::uint64_t word) {
  return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits);
}

static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

}  // namespace

std::array<AnsiView, kFieldSlotCount> fieldSplit(AnsiView text, char separator) {
  // The passes only ever go on to the next separator or back to the first, so one look at
  // the text finds every separator they can reach. The separators have no letter case, so a
  // byte search is the same as a search that disregards case. Eight bytes are looked at at
  // once: fields are short, and a call to search each would cost more than the search.
  std::array<size_t, kFieldSlotCount> separators;
  size_t found = 0;
  const std::uint64_t pattern = 0x0101010101010101u * static_cast<unsigned char>(separator);
  size_t i = 0;
  for (; i + 8 <= text.size() && found < kFieldSlotCount; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    for (std::uint64_t hits = zeroBytes(word ^ pattern); hits != 0 && found < kFieldSlotCount;
         hits &= hits - 1)
      separators[found++] = i + static_cast<size_t>(std::countr_zero(hits)) / 8;
  }
  for (; i < text.size() && found < kFieldSlotCount; ++i)
    if (text[i] == separator) separators[found++] = i;

  std::array<AnsiView, kFieldSlotCount> slots;
  size_t start = 0;
  size_t next = 0;  // the separator that the pass from start finds
  for (AnsiView& slot : slots) {
    if (next == found) {
      start = next = 0;
      continue;
    }
    slot = text.substr(start, separators[next] - start);
    start = separators[next++] + 1;
  }
  return slots;
}

AnsiText joinBody(std::span<const AnsiText> fields) {
  size_t size = fields.size();
  for (const AnsiText& field : fields) size += field.size();
  AnsiText body;
  body.reserve(size);
  for (const AnsiText& field : fields) {
    body += field;
    body += kBodySeparator;
  }
  return body;
}

}  // namespace vardelo
