#include "card/vcard_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucsdet.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "card/vcard_syntax.h"
#include "text/ansi_text.h"

namespace vardelo::vcard {
namespace {

// The value of each byte as a hex digit, -1 for any other: looked up for every "=" of a
// quoted-printable value, most of an Arabic one.
constexpr std::array<int8_t, 256> kHexValues = [] {
  std::array<int8_t, 256> values{};
  for (int c = 0; c < 256; ++c)
    values[c] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                           : -1);
  return values;
}();

int hexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

bool isUtf8(std::string_view bytes) { return validUtf8Length(bytes) == bytes.size(); }

bool isAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name of a character set as ICU knows them: letters, digits and "-_.:", short. Anything
// else (a path, a list of options) is no character set, and never reaches ICU.
bool isCharsetName(std::string_view name) {
  return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
  });
}

// Writes U+FFFD for bytes a converter cannot read, and notes in the bool of context that it
// did.
void replaceUnreadable(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                       UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // a reset or a close: nothing was read
  *static_cast<bool*>(const_cast<void*>(context)) = true;
  *status = U_ZERO_ERROR;
  constexpr UChar kReplacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, status);
}

// The text of bytes through from, written by to into out: in steps, so that a long value
// needs no room for all of it as UTF-16 too.
bool convert(UConverter* from, UConverter* to, std::string_view bytes, std::string& out) {
  out.resize(bytes.size() + bytes.size() / 2 + 16);
  const char* source = bytes.data();
  std::array<UChar, 1024> pivot;
  UChar* pivotSource = pivot.data();
  UChar* pivotTarget = pivot.data();
  size_t written = 0;
  for (bool reset = true;; reset = false) {
    char* target = out.data() + written;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, bytes.data() + bytes.size(),
                   pivot.data(), &pivotSource, &pivotTarget, pivot.data() + pivot.size(), reset,
                   true, &status);
    written = static_cast<size_t>(target - out.data());
    if (status != U_BUFFER_OVERFLOW_ERROR) {
      out.resize(written);
      return U_SUCCESS(status);
    }
    out.resize(out.size() * 2);
  }
}

// The value without a character cut at its end: the lead byte of a UTF-8 sequence with
// fewer continuation bytes after it than it needs.
std::string_view withoutCutCharacter(std::string_view value) {
  for (size_t back = 1; back <= std::min<size_t>(4, value.size()); ++back) {
    const auto byte = static_cast<uint8_t>(value[value.size() - back]);
    if (U8_IS_TRAIL(byte)) continue;
    if (U8_IS_LEAD(byte) && static_cast<size_t>(U8_COUNT_TRAIL_BYTES(byte)) >= back)
      return value.substr(0, value.size() - back);
    break;
  }
  return value;
}

// Whether the sequences of the text that are valid UTF-8 beyond ASCII are at least as many
// as the bytes that begin none: other 8-bit text makes such sequences only by chance.
bool mostlyUtf8(std::string_view text) {
  size_t valid = 0;
  size_t invalid = 0;
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    if (static_cast<uint8_t>(text[static_cast<size_t>(i)]) < 0x80) {
      ++i;
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(text.data(), i, length, c);
    ++(c < 0 ? invalid : valid);
  }
  return valid > 0 && valid >= invalid;
}

constexpr size_t kSampleSize = 64 << 10;  // enough to tell, and little to look through

}  // namespace

void decodeQuotedPrintable(std::string_view value, std::string& out) {
  // The text never grows: it is written in place into room for all of it, then cut.
  out.resize(value.size());
  size_t written = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '=' && i + 2 < value.size()) {
      const int high = hexValue(value[i + 1]);
      const int low = hexValue(value[i + 2]);
      if (high >= 0 && low >= 0) {
        c = static_cast<char>(high * 16 + low);
        i += 2;
      }
    }
    out[written++] = c;
  }
  out.resize(written);
}

void CharsetSample::add(std::string_view value) {
  if (full() || isAscii(value)) return;
  text_ += withoutCutCharacter(value.substr(0, kSampleSize - text_.size()));
  text_ += '\n';
}

bool CharsetSample::full() const { return text_.size() >= kSampleSize; }

std::string CharsetSample::charset() const {
  if (mostlyUtf8(text_)) return "UTF-8";
  constexpr std::string_view kCandidates[] = {"UTF-8", "windows-1256", "ISO-8859-1", "windows-1252",
                                              "ISO-8859-6"};
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status),
                                                                            &ucsdet_close);
  ucsdet_setText(detector.get(), text_.data(), static_cast<int32_t>(text_.size()), &status);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
  for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
    const char* name = ucsdet_getName(matches[i], &status);
    if (U_SUCCESS(status) &&
        std::ranges::find(kCandidates, std::string_view(name)) != std::end(kCandidates))
      return name;
  }
  return "windows-1256";
}

void TextDecoder::Closer::operator()(UConverter* converter) const { ucnv_close(converter); }

TextDecoder::TextDecoder(std::function<const std::string&()> unnamedCharset)
    : unnamedCharset_(std::move(unnamedCharset)) {
  UErrorCode status = U_ZERO_ERROR;
  utf8_.reset(ucnv_open("UTF-8", &status));
  if (U_FAILURE(status)) utf8_.reset();
}

TextDecoder::~TextDecoder() = default;

UConverter* TextDecoder::converterFor(std::string_view charset) {
  const std::string name = lowerAscii(charset);
  if (const auto known = converters_.find(name); known != converters_.end())
    return known->second.get();
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status)) converter.reset();
  if (converter) {
    ucnv_setToUCallBack(converter.get(), replaceUnreadable, &mended_, nullptr, nullptr, &status);
    if (U_FAILURE(status)) converter.reset();
  }
  // One that failed is kept too, so that a file of such values asks ICU once.
  return converters_.emplace(name, std::move(converter)).first->second.get();
}

std::optional<DecodedText> TextDecoder::named(std::string_view bytes, std::string_view charset,
                                              std::string& scratch) {
  if (isWord(charset, "utf-8") || isWord(charset, "utf8") || isWord(charset, "us-ascii")) {
    if (isUtf8(bytes)) return DecodedText{bytes};
    charset = "utf-8";
  } else if (isWord(charset, "windows-1256") || isWord(charset, "cp1256")) {
    scratch.clear();
    for (const char byte : bytes) scratch += utf8Of(static_cast<unsigned char>(byte));
    return DecodedText{scratch};
  }
  UConverter* converter = isCharsetName(charset) && utf8_ ? converterFor(charset) : nullptr;
  if (!converter) return std::nullopt;
  mended_ = false;
  if (!convert(converter, utf8_.get(), bytes, scratch)) {
    scratch.clear();
    mended_ = true;
  }
  return DecodedText{scratch, mended_};
}

DecodedText TextDecoder::unnamed(std::string_view bytes, std::string& scratch) {
  if (isUtf8(bytes)) return {bytes};
  usedUnnamed_ = true;
  if (std::optional<DecodedText> text = named(bytes, unnamedCharset_(), scratch)) return *text;
  return {{}, true};
}

DecodedText TextDecoder::toUtf8(std::string_view bytes, std::string_view charset,
                                std::string& scratch) {
  if (!charset.empty()) {
    if (std::optional<DecodedText> text = named(bytes, charset, scratch)) return *text;
  }
  DecodedText text = unnamed(bytes, scratch);
  text.mended = text.mended || (!charset.empty() && !isAscii(bytes));
  return text;
}

void appendUnescaped(std::string_view text, std::string_view commaAs, std::string& out,
                     Escapes escapes) {
  if (escapes == Escapes::Semicolon) {
    // Only the backslash of "\;" goes: the text up to each is copied in one piece.
    while (!text.empty()) {
      const size_t escape = std::min(text.find("\\;"), text.size());
      out.append(text.substr(0, escape));
      text.remove_prefix(std::min(escape + 1, text.size()));
    }
    return;
  }
  while (!text.empty()) {
    // Most of a text is neither: it is copied in one piece.
    const size_t plain = static_cast<size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '\\'; }) -
        text.begin());
    out.append(text.substr(0, plain));
    text.remove_prefix(plain);
    if (text.empty()) break;
    const char next = text.size() > 1 ? text[1] : '\0';
    if (text.front() == ',') {
      out += commaAs;
    } else if (next == 'n' || next == 'N') {
      out += '\n';
      text.remove_prefix(1);
    } else if (next == ',' || next == ';' || next == ':' || next == '\\') {
      out += next;
      text.remove_prefix(1);
    } else {
      out += '\\';
    }
    text.remove_prefix(1);
  }
}

bool isPlain(std::string_view value) {
  if (value.empty()) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (blank(value.front()) || blank(value.back())) return false;
  return std::none_of(value.begin(), value.end(),
                      [](char c) { return c == '\\' || c == ',' || c == '\r' || c == '\n'; });
}

void splitComponents(std::string_view value, std::span<std::string_view> parts) {
  std::fill(parts.begin(), parts.end(), std::string_view());
  size_t part = 0;
  size_t start = 0;
  for (size_t i = 0; i < value.size() && part + 1 < parts.size(); ++i) {
    if (value[i] == '\\') {
      ++i;
    } else if (value[i] == ';') {
      parts[part++] = value.substr(start, i - start);
      start = i + 1;
    }
  }
  if (!parts.empty()) parts[part] = value.substr(std::min(start, value.size()));
}

void appendAddress(std::string_view value, Escapes escapes, std::string& part, std::string& out) {
  // post office box; extended; street; locality; region; postal code; country
  std::array<std::string_view, 7> parts;
  splitComponents(value, parts);
  bool first = true;
  for (const std::string_view escaped : parts) {
    part.clear();
    appendUnescaped(escaped, ", ", part, escapes);
    const size_t before = out.size();
    if (!first) out += ", ";
    const size_t start = out.size();
    appendWithLineBreaks(part, out);
    if (out.size() == start)
      out.resize(before);
    else
      first = false;
  }
}

bool sameWords(std::string_view a, std::string_view b) {
  constexpr std::string_view kGaps = " \t\r\n,";
  const auto nextWord = [&kGaps](std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(kGaps), text.size()));
    const std::string_view word = text.substr(0, text.find_first_of(kGaps));
    text.remove_prefix(word.size());
    return word;
  };
  for (;;) {
    const std::string_view word = nextWord(a);
    if (word != nextWord(b)) return false;
    if (word.empty()) return true;
  }
}

void appendOneLine(std::string_view text, std::string_view joiner, std::string& out) {
  bool first = true;
  while (!text.empty()) {
    const auto breaks =
        std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
    const size_t end = static_cast<size_t>(breaks - text.begin());
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;
    if (!first) out += joiner;
    out += line;
    first = false;
  }
}

void appendWithLineBreaks(std::string_view text, std::string& out) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  while (!text.empty()) {
    const size_t line = static_cast<size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }) -
        text.begin());
    out.append(text.substr(0, line));
    text.remove_prefix(line);
    if (text.empty()) break;
    out += "\r\n";
    text.remove_prefix(text.starts_with("\r\n") ? 2 : 1);
  }
}

}  // namespace vardelo::vcard
