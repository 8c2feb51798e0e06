// Windows-1256 and UTF-8 over any bytes: the input is read both as Windows-1256 and as UTF-8.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "text/ansi_text.h"
#include "text/text_search.h"

namespace vardelo {
namespace {

// Whether the bytes are well-formed UTF-8 (Unicode's table 3-7): shortest forms only, no
// surrogate, nothing past U+10FFFF.
bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto at = [&](std::size_t k) {
      return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    const unsigned char lead = at(0);
    const auto continues = [&](std::size_t k, unsigned char low, unsigned char high) {
      return at(k) >= low && at(k) <= high;
    };
    std::size_t length;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      if (!continues(1, 0x80, 0xBF)) return false;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
      if (!continues(1, low, high) || !continues(2, 0x80, 0xBF)) return false;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
      if (!continues(1, low, high) || !continues(2, 0x80, 0xBF) || !continues(3, 0x80, 0xBF))
        return false;
    } else {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const AnsiView text = AnsiView::fromBytes(bytes);

  // Any bytes of the code page give well-formed UTF-8 that converts back to them.
  const std::string utf8 = toUtf8(text);
  CHECK(isUtf8(utf8));
  CHECK(fromUtf8(utf8) == AnsiText(text));

  // Any bytes read as UTF-8 are refused, or give a text whose UTF-8 they are.
  if (const std::optional<AnsiText> ansi = fromUtf8(bytes)) {
    CHECK(toUtf8(*ansi) == bytes);
    CHECK(isUtf8(bytes));
  }

  // Folding keeps the length and folds a folded text to itself; as the search box folds,
  // a text begins with its own prefixes and with its case folded.
  const AnsiText folded = foldCase(text);
  CHECK(folded.size() == bytes.size());
  CHECK(foldCase(folded) == folded);
  CHECK(PrefixSearch(folded).begins(text));
  CHECK(PrefixSearch(text.substr(0, size / 2)).begins(text));
  return 0;
}
