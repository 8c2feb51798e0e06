#include "text/typed_text.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <optional>

namespace vardelo {

namespace {

// The byte a character is taken as, with the two Persian letters an Arabic reader writes
// with the Arabic ones, although the code page holds keheh too.
std::optional<unsigned char> takenAs(char32_t c) {
  if (u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER)
    return static_cast<unsigned char>('0' + u_charDigitValue(static_cast<UChar32>(c)));
  if (c == U'\u06CC') c = U'\u064A';  // Farsi yeh
  if (c == U'\u06A9') c = U'\u0643';  // keheh
  return byteOf(c);
}

// Appends the whole of part in the code page; appends nothing when a character has no byte.
bool appendTaken(std::u16string_view part, AnsiText& out) {
  const size_t before = out.size();
  for (size_t i = 0; i < part.size();) {
    UChar32 c;
    U16_NEXT(part.data(), i, part.size(), c);
    const std::optional<unsigned char> byte = takenAs(static_cast<char32_t>(c));
    if (!byte) {
      out.resize(before);
      return false;
    }
    out.push_back(static_cast<char>(*byte));
  }
  return true;
}

std::u16string compatibilityForm(std::u16string_view part) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  std::u16string out(part.size() * 4 + 8, u'\0');
  const auto normalize = [&] {
    return unorm2_normalize(nfkc, part.data(), static_cast<int32_t>(part.size()), out.data(),
                            static_cast<int32_t>(out.size()), &status);
  };
  int32_t n = normalize();
  // A ligature may stand for many letters (U+FDFA for eighteen): room for all of them.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.resize(static_cast<size_t>(n));
    n = normalize();
  }
  if (U_FAILURE(status)) return std::u16string(part);
  out.resize(static_cast<size_t>(n));
  return out;
}

// The end of the character at i and the combining marks after it.
size_t endOfCluster(std::u16string_view typed, size_t i) {
  UChar32 c;
  U16_NEXT(typed.data(), i, typed.size(), c);
  while (i < typed.size()) {
    size_t next = i;
    U16_NEXT(typed.data(), next, typed.size(), c);
    if (u_getCombiningClass(c) == 0) break;
    i = next;
  }
  return i;
}

}  // namespace

TakenText takeTyped(std::u16string_view typed, size_t cursor) {
  TakenText taken;
  taken.text.reserve(typed.size());
  for (size_t i = 0; i < typed.size();) {
    const size_t end = endOfCluster(typed, i);
    const std::u16string_view cluster = typed.substr(i, end - i);
    // What the code page holds stays as it is; NFKC is only for what it lacks.
    if (!appendTaken(cluster, taken.text) && !appendTaken(compatibilityForm(cluster), taken.text)) {
      for (size_t k = 0; k < cluster.size();) {
        const size_t start = k;
        UChar32 c;
        U16_NEXT(cluster.data(), k, cluster.size(), c);
        const std::u16string_view one = cluster.substr(start, k - start);
        if (appendTaken(one, taken.text) || appendTaken(compatibilityForm(one), taken.text))
          continue;
        if (taken.refused.find(static_cast<char32_t>(c)) == std::u32string::npos)
          taken.refused.push_back(static_cast<char32_t>(c));
      }
    }
    i = end;
    if (i <= cursor) taken.cursor = taken.text.size();
  }
  return taken;
}

}  // namespace vardelo
