#include "text/text_search.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "text/ansi_text.h"
#include "text/byte_forms.h"

namespace vardelo {
namespace {

// ICU's data is not what the folding was made for: a fault of the build, not of any input.
[[noreturn]] void unusableIcu(const char* what) {
  std::fprintf(stderr, "vardelo: %s\n", what);
  std::abort();
}

const icu::Normalizer2& composition() {
  static const icu::Normalizer2* const nfc = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !instance) unusableIcu("ICU has no NFC normalizer");
    return instance;
  }();
  return *nfc;
}

// The harakat (fathatan to sukun), the superscript alef and tatweel: a reader does not count
// them in a search.
bool isIgnored(UChar32 c) { return (c >= 0x064B && c <= 0x0652) || c == 0x0670 || c == 0x0640; }

// The Arabic letters a reader takes for another one: the forms of alef (with hamza above or
// below, with madda, wasla) for alef, teh marbuta for heh, alef maksura for yeh.
UChar32 arabicEquivalent(UChar32 c) {
  switch (c) {
    case 0x0622:
    case 0x0623:
    case 0x0625:
    case 0x0671:
      return 0x0627;
    case 0x0629:
      return 0x0647;
    case 0x0649:
      return 0x064A;
    default:
      return c;
  }
}

// A text as a search sees it: case folded and composed by ICU, every decimal digit the
// European one of its value (ICU's digit values), what does not count left out, and the
// Arabic equivalences applied.
std::u32string foldedCharacters(icu::UnicodeString text) {
  text.foldCase(U_FOLD_CASE_DEFAULT);
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString composed = composition().normalize(text, status);
  std::u32string folded;
  for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) {
    UChar32 c = composed.char32At(i);
    if (isIgnored(c)) continue;
    if (u_isdigit(c)) c = U'0' + u_charDigitValue(c);
    folded += static_cast<char32_t>(arabicEquivalent(c));
  }
  return folded;
}

// The folded form of one byte of the code page: one byte a folded character, none for what
// does not count, four at most.
using FoldedForm = ByteForm<4>;

// The folding of the whole code page, built once with ICU.
struct Folding {
  ByteForms<4> forms{};
  // The byte of each folded character: a folded character of the code page is its own byte
  // (it folds to itself); one the code page lacks, as the Greek mu that "µ" folds to, gets a
  // byte that nothing folds to.
  std::unordered_map<char32_t, char> byteOf;
  // A byte that no folded text holds: it stands between texts folded one after the other.
  char boundary;

  Folding() {
    std::array<std::u32string, 256> folded;
    std::array<bool, 256> taken{};
    for (int b = 0; b < 256; ++b) {
      const char32_t c = unicodeOf(static_cast<unsigned char>(b));
      folded[b] = foldedCharacters(icu::UnicodeString(static_cast<UChar32>(c)));
      if (folded[b] == std::u32string(1, c)) {
        byteOf.emplace(c, static_cast<char>(b));
        taken[b] = true;
      }
    }
    for (int b = 0; b < 256; ++b) {
      if (folded[b].size() > sizeof(FoldedForm::bytes))
        unusableIcu("ICU folds a character of the code page to more than four");
      for (size_t k = 0; k < folded[b].size(); ++k) {
        const char32_t c = folded[b][k];
        if (!byteOf.contains(c)) {
          const int free = taken[b] ? firstFree(taken) : b;
          byteOf.emplace(c, static_cast<char>(free));
          taken[free] = true;
        }
        forms[b].bytes[k] = byteOf.at(c);
      }
      forms[b].size = static_cast<unsigned char>(folded[b].size());
    }
    boundary = static_cast<char>(firstFree(taken));
  }

  static int firstFree(const std::array<bool, 256>& taken) {
    for (int b = 0; b < 256; ++b)
      if (!taken[b]) return b;
    unusableIcu("ICU folds the code page onto all of its bytes");
  }
};

const Folding& folding() {
  static const Folding table;
  return table;
}

}  // namespace

std::optional<TextSearch> TextSearch::of(std::string_view utf8, Refusal& why) {
  if (utf8.empty()) {
    why = Refusal::Empty;
    return std::nullopt;
  }
  // A UTF-8 text has no more UTF-16 units than bytes.
  std::u16string units(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) {
    why = Refusal::NotUtf8;
    return std::nullopt;
  }
  const std::u32string folded = foldedCharacters(icu::UnicodeString(units.data(), length));
  if (folded.empty()) {
    why = Refusal::OnlyIgnored;
    return std::nullopt;
  }
  const Folding& table = folding();
  TextSearch search;
  for (const char32_t c : folded) {
    const auto found = table.byteOf.find(c);
    if (found == table.byteOf.end()) {
      search.findable_ = false;
      break;
    }
    search.folded_ += found->second;
  }
  return search;
}

bool TextSearch::foundInAny(std::span<const AnsiView> texts) {
  if (!findable_) return false;
  const Folding& table = folding();
  size_t most = sizeof(FoldedForm::bytes);
  for (const AnsiView text : texts) most += sizeof(FoldedForm::bytes) * text.size() + 1;
  if (haystack_.size() < most) haystack_.resize(most);
  char* const start = haystack_.data();
  char* out = start;
  for (const AnsiView text : texts) {
    out = writeForms(table.forms, text.bytes(), out);
    *out++ = table.boundary;
  }
  return ::memmem(start, static_cast<size_t>(out - start), folded_.data(), folded_.size()) !=
         nullptr;
}

PrefixSearch::PrefixSearch(AnsiView prefix) {
  folded_.resize(sizeof(FoldedForm::bytes) * (prefix.size() + 1));
  const char* end = writeForms(folding().forms, prefix.bytes(), folded_.data());
  folded_.resize(static_cast<size_t>(end - folded_.data()));
}

bool PrefixSearch::begins(AnsiView text) const {
  const ByteForms<4>& forms = folding().forms;
  size_t matched = 0;
  for (const char c : text) {
    if (matched == folded_.size()) return true;
    const FoldedForm& form = forms[static_cast<unsigned char>(c)];
    // A character that folds to more than one may go past the end of the prefix ("ß", "ss").
    const size_t compared = std::min<size_t>(form.size, folded_.size() - matched);
    if (std::memcmp(form.bytes, folded_.data() + matched, compared) != 0) return false;
    matched += compared;
  }
  return matched == folded_.size();
}

}  // namespace vardelo
