// The vCard reader over any bytes: every contact it gives has UTF-8 texts with the line
// breaks of a card, and a name unless it has no text at all.

#include <unicode/ustring.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "card/vcard_reader.h"
#include "tests/fuzz/fuzz_check.h"

namespace vardelo {
namespace {

bool isUtf8(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

// Whether each carriage return of the text is followed by a line feed and each line feed
// follows a carriage return: the line breaks of a card's texts.
bool hasOnlyCrLfBreaks(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool cr = text[i] == '\r';
    const bool lf = text[i] == '\n';
    if (cr && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (lf && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  std::size_t given = 0;
  const ContactSource source = readVCards(
      std::string_view(reinterpret_cast<const char*>(data), size), [&](const ReadContact& contact) {
        ++given;
        const bool named = !contact.texts[0].empty();
        for (const std::string& text : contact.texts) {
          CHECK(isUtf8(text));
          CHECK(hasOnlyCrLfBreaks(text));
          CHECK(named || text.empty());
        }
      });
  CHECK(source.contacts == given);
  CHECK(source.status.ok() == (given > 0));
  return 0;
}
