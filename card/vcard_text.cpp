#include "card/vcard_text.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "card/vcard_syntax.h"
#include "text/ansi_text.h"

namespace vardelo::vcard {
namespace {

constexpr std::string_view kNotValid = "its text is not valid in its character set";
constexpr std::string_view kUnknownCharset = "its character set is not known";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool isUtf8(std::string_view bytes) { return validUtf8Length(bytes) == bytes.size(); }

// A name of a character set as ICU knows them: letters, digits and "-_.:", short. Anything
// else (a path, a list of options) is no character set, and never reaches ICU.
bool isCharsetName(std::string_view name) {
  return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
  });
}

// The UTF-8 form of UTF-16 text; false when it holds a lone surrogate.
bool appendUtf8(std::u16string_view wide, std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8(nullptr, 0, &length, wide.data(), static_cast<int32_t>(wide.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  out.resize(static_cast<size_t>(length));
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), length, &length, wide.data(), static_cast<int32_t>(wide.size()), &status);
  return U_SUCCESS(status);
}

// The text of bytes through an ICU converter that stops at the first byte it cannot map.
bool convert(UConverter* converter, std::string_view bytes, std::string& out) {
  if (bytes.size() > INT32_MAX / 2) return false;
  const auto length = static_cast<int32_t>(bytes.size());
  std::u16string wide(bytes.size() + 1, u'\0');
  for (int pass = 0; pass < 2; ++pass) {
    ucnv_resetToUnicode(converter);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(converter, wide.data(), static_cast<int32_t>(wide.size()),
                                    bytes.data(), length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && pass == 0) {
      wide.resize(static_cast<size_t>(n) + 1);
      continue;
    }
    return U_SUCCESS(status) && appendUtf8(std::u16string_view(wide.data(), size_t(n)), out);
  }
  return false;
}

}  // namespace

void decodeQuotedPrintable(std::string_view value, std::string& out) {
  out.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    const int high = value[i] == '=' && i + 2 < value.size() ? hexValue(value[i + 1]) : -1;
    const int low = high < 0 ? -1 : hexValue(value[i + 2]);
    if (low < 0) {
      out += value[i];
      continue;
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
}

void TextDecoder::Closer::operator()(UConverter* converter) const { ucnv_close(converter); }

TextDecoder::TextDecoder() = default;
TextDecoder::~TextDecoder() = default;

UConverter* TextDecoder::converterFor(std::string_view charset) {
  const std::string name = lowerAscii(charset);
  if (const auto known = converters_.find(name); known != converters_.end())
    return known->second.get();
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status)) converter.reset();
  if (converter) {
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status)) converter.reset();
  }
  // One that failed is kept too, so that a file of such values asks ICU once.
  return converters_.emplace(name, std::move(converter)).first->second.get();
}

DecodedText TextDecoder::toUtf8(std::string_view bytes, std::string_view charset,
                                std::string& scratch) {
  if (charset.empty()) {
    if (isUtf8(bytes)) return {bytes, {}};
    scratch = vardelo::toUtf8(AnsiView::fromBytes(bytes));
    return {scratch, {}};
  }
  if (isWord(charset, "utf-8") || isWord(charset, "utf8") || isWord(charset, "us-ascii")) {
    if (isUtf8(bytes)) return {bytes, {}};
    return {{}, kNotValid};
  }
  if (isWord(charset, "windows-1256") || isWord(charset, "cp1256")) {
    scratch = vardelo::toUtf8(AnsiView::fromBytes(bytes));
    return {scratch, {}};
  }
  UConverter* converter = isCharsetName(charset) ? converterFor(charset) : nullptr;
  if (!converter) return {{}, kUnknownCharset};
  scratch.clear();
  if (!convert(converter, bytes, scratch)) return {{}, kNotValid};
  return {scratch, {}};
}

void appendUnescaped(std::string_view text, std::string_view commaAs, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == ',') {
      out += commaAs;
    } else if (c == '\\' && (next == 'n' || next == 'N')) {
      out += '\n';
      ++i;
    } else if (c == '\\' && (next == ',' || next == ';' || next == ':' || next == '\\')) {
      out += next;
      ++i;
    } else {
      out += c;
    }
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
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      out += text[i];
    } else {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
}

}  // namespace vardelo::vcard
