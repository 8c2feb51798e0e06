// The fifteen-pass field split over any text: the first byte of the input is the separator,
// the rest the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "card/card.h"
#include "card/field_split.h"
#include "tests/fuzz/fuzz_check.h"

namespace vardelo {
namespace {

// The pieces of a text that each end at a separator; what follows the last separator is not
// one of them.
std::vector<std::string_view> piecesOf(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t end; (end = text.find(separator)) != std::string_view::npos;) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return pieces;
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  if (size == 0) return 0;
  const char separator = static_cast<char>(data[0]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const AnsiView text = AnsiView::fromBytes(bytes);

  // Slot i holds piece i while there are pieces; after the last one, a slot stays empty and
  // the pieces start again from the first.
  const auto slots = fieldSplit(text, separator);
  const std::vector<std::string_view> pieces = piecesOf(bytes, separator);
  for (std::size_t i = 0; i < kFieldSlotCount; ++i) {
    const std::size_t turn = i % (pieces.size() + 1);
    CHECK(slots[i].bytes() == (turn < pieces.size() ? pieces[turn] : std::string_view()));
  }

  // Nine fields without the body separator, joined into a body, come back from it.
  std::array<AnsiText, kBodyFieldCount> fields;
  for (std::size_t i = 0; i < kBodyFieldCount; ++i) {
    fields[i] = AnsiText(slots[i]);
    fields[i].erase(std::remove(fields[i].begin(), fields[i].end(), kBodySeparator),
                    fields[i].end());
  }
  const AnsiText body = joinBody(fields);
  CHECK(static_cast<std::size_t>(std::count(body.begin(), body.end(), kBodySeparator)) ==
        kBodyFieldCount);
  Card card;
  card.setBody(body);
  CHECK(std::equal(fields.begin(), fields.end(), card.bodyFields().begin()));
  CHECK(card.body() == body);
  CHECK(std::none_of(card.bodyFields().begin(), card.bodyFields().end(), [](const AnsiText& field) {
    return field.find(kBodySeparator) != AnsiText::npos;
  }));

  // The body of the text itself reads as its first nine slots at the body separator.
  card.setBody(text);
  const auto bodySlots = fieldSplit(text, kBodySeparator);
  CHECK(std::equal(card.bodyFields().begin(), card.bodyFields().end(), bodySlots.begin()));
  return 0;
}
