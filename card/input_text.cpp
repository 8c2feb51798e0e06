#include "card/input_text.h"

#include <unicode/ucnv.h>

#include <climits>

namespace vardelo {
namespace {

// The UTF-8 form of bytes in a character set; a byte that is no character in it becomes
// U+FFFD, which the reader reports like any text it had to mend.
bool convertToUtf8(std::string_view bytes, const char* charset, std::string& out) {
  if (bytes.size() > INT32_MAX / 2) return false;
  out.resize(bytes.size() * 2 + 16);  // a UTF-16 unit gives three octets at most
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_convert("UTF-8", charset, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                   static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return false;
  out.resize(static_cast<size_t>(length));
  return true;
}

}  // namespace

InputText inputText(std::string_view bytes, std::string& scratch) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Mark)) return {bytes.substr(kUtf8Mark.size()), {}};
  const bool little = bytes.starts_with("\xFF\xFE");
  if ((little || bytes.starts_with("\xFE\xFF")) &&
      convertToUtf8(bytes.substr(2), little ? "UTF-16LE" : "UTF-16BE", scratch))
    return {scratch, little ? "UTF-16LE" : "UTF-16BE"};
  return {bytes, {}};
}

}  // namespace vardelo
