#include "text/faithful_form.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unicode/utrans.h>

#include <memory>
#include <optional>
#include <unordered_map>

namespace vardelo {
namespace {

constexpr UChar32 kKeheh = 0x06A9;
constexpr UChar32 kKaf = 0x0643;

void addOnce(std::u32string& list, UChar32 c) {
  if (list.find(static_cast<char32_t>(c)) == std::u32string::npos)
    list.push_back(static_cast<char32_t>(c));
}

bool isMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

std::u16string utf16Of(UChar32 c) {
  std::u16string text;
  if (U_IS_BMP(c)) {
    text += static_cast<char16_t>(c);
  } else {
    text += static_cast<char16_t>(U16_LEAD(c));
    text += static_cast<char16_t>(U16_TRAIL(c));
  }
  return text;
}

// The text in a form of ICU's; the text itself when ICU has no such form.
using FormInstance = const UNormalizer2* (*)(UErrorCode*);
std::u16string normalized(FormInstance instance, std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* form = instance(&status);
  if (U_FAILURE(status)) return std::u16string(text);
  std::u16string out(text.size() * 4 + 8, u'\0');
  const auto normalize = [&] {
    return unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()), out.data(),
                            static_cast<int32_t>(out.size()), &status);
  };
  int32_t n = normalize();
  // A ligature may stand for many letters (U+FDFA for eighteen): room for all of them.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.resize(static_cast<size_t>(n));
    n = normalize();
  }
  if (U_FAILURE(status)) return std::u16string(text);
  out.resize(static_cast<size_t>(n));
  return out;
}

// The byte of a character taken as it is: any the code page holds but keheh.
std::optional<unsigned char> byteAsItself(UChar32 c) {
  if (c == kKeheh) return std::nullopt;
  return byteOf(static_cast<char32_t>(c));
}

// Appends the whole of a text as it is; appends nothing when a character has no byte.
bool appendAsItself(std::u16string_view text, AnsiText& out) {
  const size_t before = out.size();
  for (size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    const std::optional<unsigned char> byte = byteAsItself(c);
    if (!byte) {
      out.resize(before);
      return false;
    }
    out.push_back(static_cast<char>(*byte));
  }
  return true;
}

// The Arabic letter an Arabic reader writes for a Persian or Urdu one: the Farsi yeh, keheh,
// heh with yeh above, ae and the Urdu teh marbuta goal. The other Urdu letters are in the code
// page, and stay.
std::optional<UChar32> arabicLetterFor(UChar32 c) {
  switch (c) {
    case 0x06CC:
      return 0x064A;
    case kKeheh:
      return kKaf;
    case 0x06C0:
    case 0x06D5:
      return 0x0647;
    case 0x06C3:
      return 0x0629;
    default:
      return std::nullopt;
  }
}

// ICU's fallbacks of the code page: each character it lacks that ICU takes one way only to a
// byte of it, read from ICU once.
const std::unordered_map<UChar32, unsigned char>& codePageFallbacks() {
  static const std::unordered_map<UChar32, unsigned char> fallbacks = [] {
    std::unordered_map<UChar32, unsigned char> table;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cp = ucnv_open("windows-1256", &status);
    USet* mapped = uset_openEmpty();
    ucnv_getUnicodeSet(cp, mapped, UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
    ucnv_setFallback(cp, true);
    for (int32_t item = 0; U_SUCCESS(status) && item < uset_getItemCount(mapped); ++item) {
      UChar32 first, last;
      if (uset_getItem(mapped, item, &first, &last, nullptr, 0, &status) != 0) continue;
      for (UChar32 c = first; c <= last; ++c) {
        if (byteOf(static_cast<char32_t>(c))) continue;
        const std::u16string text = utf16Of(c);
        char byte;
        UErrorCode converted = U_ZERO_ERROR;
        if (ucnv_fromUChars(cp, &byte, 1, text.data(), static_cast<int32_t>(text.size()),
                            &converted) == 1 &&
            U_SUCCESS(converted))
          table.emplace(c, static_cast<unsigned char>(byte));
      }
    }
    uset_close(mapped);
    ucnv_close(cp);
    return table;
  }();
  return fallbacks;
}

// ICU's transliteration of Latin to ASCII, one for each thread: a transliterator is not
// shared between threads. Null when ICU has none.
UTransliterator* latinToAscii() {
  struct Closer {
    void operator()(UTransliterator* transliterator) const { utrans_close(transliterator); }
  };
  thread_local const std::unique_ptr<UTransliterator, Closer> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UTransliterator* opened =
        utrans_openU(u"Latin-ASCII", -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    return std::unique_ptr<UTransliterator, Closer>(U_SUCCESS(status) ? opened : nullptr);
  }();
  return transliterator.get();
}

std::u16string asciiFormOf(UChar32 c) {
  UTransliterator* transliterator = latinToAscii();
  if (!transliterator) return {};
  std::u16string text = utf16Of(c);
  text.resize(8);
  int32_t length = static_cast<int32_t>(utf16Of(c).size()), limit = length;
  UErrorCode status = U_ZERO_ERROR;
  utrans_transUChars(transliterator, text.data(), &length, static_cast<int32_t>(text.size()), 0,
                     &limit, &status);
  if (U_FAILURE(status)) return {};
  text.resize(static_cast<size_t>(length));
  return text;
}

bool appendForm(UChar32 c, bool compatibility, AnsiText& out);

// Appends each character of a text as it is or in its form; nothing when one has neither.
bool appendEach(std::u16string_view text, bool compatibility, AnsiText& out) {
  const size_t before = out.size();
  for (size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    if (const std::optional<unsigned char> byte = byteAsItself(c)) {
      out.push_back(static_cast<char>(*byte));
    } else if (!appendForm(c, compatibility, out)) {
      out.resize(before);
      return false;
    }
  }
  return true;
}

// The letter without its last accent, in its own form when the code page lacks it too.
bool appendWithoutAccent(UChar32 c, AnsiText& out) {
  std::u16string decomposed = normalized(unorm2_getNFDInstance, utf16Of(c));
  size_t last = decomposed.size();
  UChar32 mark;
  U16_PREV(decomposed.data(), 0, last, mark);
  if (last == 0 || !isMark(mark)) return false;
  decomposed.resize(last);
  return appendEach(normalized(unorm2_getNFCInstance, decomposed), false, out);
}

// Appends the faithful form of a character the code page lacks, when it has one; the
// compatibility form is only looked for once, not again for the characters it gives.
bool appendForm(UChar32 c, bool compatibility, AnsiText& out) {
  if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER) {
    out.push_back(static_cast<char>('0' + u_charDigitValue(c)));
    return true;
  }
  if (const std::optional<UChar32> letter = arabicLetterFor(c)) {
    out.push_back(static_cast<char>(*byteOf(static_cast<char32_t>(*letter))));
    return true;
  }
  if (compatibility) {
    const std::u16string one = utf16Of(c);
    const std::u16string form = normalized(unorm2_getNFKCInstance, one);
    if (form != one && appendEach(form, false, out)) return true;
  }
  const auto& fallbacks = codePageFallbacks();
  if (const auto found = fallbacks.find(c); found != fallbacks.end()) {
    out.push_back(static_cast<char>(found->second));
    return true;
  }
  if (appendWithoutAccent(c, out)) return true;
  UErrorCode status = U_ZERO_ERROR;
  if (uscript_getScript(c, &status) != USCRIPT_LATIN) return false;
  const std::u16string ascii = asciiFormOf(c);
  return !ascii.empty() && ascii != utf16Of(c) && appendAsItself(ascii, out);
}

// Keheh taken as it is by the fast path, from a place of out on, as kaf.
void kehehAsKaf(AnsiText& out, size_t from, UnkeptCharacters& unkept) {
  const char keheh = static_cast<char>(*byteOf(kKeheh));
  for (size_t at = out.find(keheh, from); at != AnsiText::npos; at = out.find(keheh, at + 1)) {
    out[at] = static_cast<char>(*byteOf(kKaf));
    addOnce(unkept.replaced, kKeheh);
  }
}

// The code point at i of a UTF-8 text; negative for a byte that begins none.
UChar32 codePointAt(std::string_view utf8, size_t i) {
  UChar32 c;
  U8_NEXT(utf8.data(), i, utf8.size(), c);
  return c;
}

// Every character of a combining class is a mark: the cheap test first.
bool isCombining(UChar32 c) { return c >= 0 && isMark(c) && u_getCombiningClass(c) != 0; }

// The UTF-16 form of a part of a UTF-8 text, a byte that begins no character as U+FFFD.
std::u16string utf16Of(std::string_view utf8) {
  std::u16string text;
  for (size_t i = 0; i < utf8.size();) {
    UChar32 c;
    U8_NEXT(utf8.data(), i, utf8.size(), c);
    text += utf16Of(c < 0 ? 0xFFFD : c);
  }
  return text;
}

}  // namespace

size_t endOfCluster(std::u16string_view text, size_t i) {
  UChar32 c;
  U16_NEXT(text.data(), i, text.size(), c);
  while (i < text.size()) {
    size_t next = i;
    U16_NEXT(text.data(), next, text.size(), c);
    if (!isCombining(c)) break;
    i = next;
  }
  return i;
}

void appendFaithful(std::u16string_view cluster, Unheld unheld, AnsiText& out,
                    UnkeptCharacters& unkept) {
  if (appendAsItself(cluster, out)) return;
  // A letter and its marks composed are the same text: nothing was changed.
  const std::u16string composed = normalized(unorm2_getNFCInstance, cluster);
  if (appendAsItself(composed, out)) return;
  for (size_t i = 0; i < composed.size();) {
    UChar32 c;
    U16_NEXT(composed.data(), i, composed.size(), c);
    if (const std::optional<unsigned char> byte = byteAsItself(c)) {
      out.push_back(static_cast<char>(*byte));
      continue;
    }
    addOnce(unkept.replaced, c);
    if (appendForm(c, true, out)) continue;
    addOnce(unkept.unheld, c);
    // A "?" for a mark would read as a letter of its own.
    if (unheld == Unheld::QuestionMark && !isMark(c)) out.push_back('?');
  }
}

void appendFaithfulUtf8(std::string_view utf8, AnsiText& out, UnkeptCharacters& unkept) {
  for (size_t i = 0; i < utf8.size();) {
    const size_t run = i, outRun = out.size();
    i += appendHeldFromUtf8(utf8.substr(i), out);
    kehehAsKaf(out, outRun, unkept);
    if (i == utf8.size()) return;
    // A character the code page lacks, with the marks after it; a mark it lacks, with the
    // letter before it, which the fast path took already.
    size_t start = i;
    if (isCombining(codePointAt(utf8, i))) {
      while (start > run) {
        U8_BACK_1(reinterpret_cast<const uint8_t*>(utf8.data()), run, start);
        out.pop_back();
        if (!isCombining(codePointAt(utf8, start))) break;
      }
    }
    size_t end = i;
    U8_FWD_1(utf8.data(), end, utf8.size());
    while (end < utf8.size() && isCombining(codePointAt(utf8, end)))
      U8_FWD_1(utf8.data(), end, utf8.size());
    // A digit or a Persian letter alone, as most texts from phones have them: its form at
    // once, with no composing.
    if (const UChar32 c = codePointAt(utf8, start);
        (u_charType(c) == U_DECIMAL_DIGIT_NUMBER || arabicLetterFor(c)) &&
        end == start + U8_LENGTH(c)) {
      addOnce(unkept.replaced, c);
      appendForm(c, false, out);
    } else {
      appendFaithful(utf16Of(utf8.substr(start, end - start)), Unheld::QuestionMark, out, unkept);
    }
    i = end;
  }
}

std::string utf8Of(std::u32string_view characters) {
  std::string text;
  for (const char32_t c : characters) {
    char bytes[U8_MAX_LENGTH];
    size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    text.append(bytes, length);
  }
  return text;
}

}  // namespace vardelo
