#include "card/field_split.h"

namespace vardelo {

std::array<AnsiView, kFieldSlotCount> fieldSplit(AnsiView text, char separator) {
  // The passes only ever go on to the next separator or back to the first, so one look at
  // the text finds every separator they can reach. The separators have no letter case, so a
  // byte search is the same as a search that disregards case.
  std::array<size_t, kFieldSlotCount> separators;
  size_t found = 0;
  for (size_t at = text.find(separator); at != AnsiView::npos && found < kFieldSlotCount;
       at = text.find(separator, at + 1))
    separators[found++] = at;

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
