/*
 * Lowers a copy through the header's one-byte overload, so length stays unchanged.
 */
#include "text/ascii.h"

namespace vardelo {

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerAscii(c);
  return lower;
}

}  // namespace vardelo
