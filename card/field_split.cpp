#include "card/field_split.h"

namespace vardelo {

std::array<AnsiText, kFieldSlotCount> fieldSplit(std::string_view text, char separator) {
  std::array<AnsiText, kFieldSlotCount> slots;
  size_t start = 0;
  for (AnsiText& slot : slots) {
    // The separators have no letter case, so a byte search is the same as a search that
    // disregards case.
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      start = 0;
      continue;
    }
    slot.assign(text.substr(start, end - start));
    start = end + 1;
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
