// The vCard reader over any bytes: every contact it gives has texts a card can take.

#include <unicode/ustring.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
// follows a carriage return: the line breaks of a multi-line field.
bool hasOnlyCrLfBreaks(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool cr = text[i] == '\r';
    const bool lf = text[i] == '\n';
    if (cr && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (lf && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

bool isMultiLine(std::size_t field) {
  return field == static_cast<std::size_t>(CardText::Info) ||
         field == static_cast<std::size_t>(CardText::Address);
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  const std::vector<ReadContact> contacts =
      readVCards(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const ReadContact& contact : contacts) {
    CHECK(!contact.texts[0].empty() || !contact.problem.empty());
    for (std::size_t field = 0; field < kCardTextCount; ++field) {
      const std::string_view text = contact.texts[field];
      CHECK(isUtf8(text));
      if (isMultiLine(field))
        CHECK(hasOnlyCrLfBreaks(text));
      else
        CHECK(text.find_first_of("\r\n") == std::string_view::npos);
    }
  }
  return 0;
}
