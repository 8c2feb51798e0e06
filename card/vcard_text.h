#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct UConverter;

namespace vardelo::vcard {

// Puts into out the bytes of a quoted-printable value: "=XX" gives the byte XX; an "=" not
// followed by two hex digits stays as written. Soft line breaks are already gone (LineReader).
void decodeQuotedPrintable(std::string_view value, std::string& out);

// The UTF-8 text of a value, or why it cannot be read.
struct DecodedText {
  std::string_view text;     // the value's own bytes when they are UTF-8, else converted
  std::string_view problem;  // empty when the text was read
};

// Turns value bytes into UTF-8 from the character set a CHARSET param names, keeping each
// converter it opens for the rest of the file.
class TextDecoder {
 public:
  TextDecoder();
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // With no character set named, the bytes are UTF-8 when they are valid UTF-8, else
  // Windows-1256, the code page of the Arabic Windows programs that write such files. A text
  // that had to be converted is made in scratch, and is valid as long as scratch is unchanged.
  DecodedText toUtf8(std::string_view bytes, std::string_view charset, std::string& scratch);

 private:
  struct Closer {
    void operator()(UConverter* converter) const;
  };
  using Converter = std::unique_ptr<UConverter, Closer>;
  // The converter of a character set; null when ICU has none by that name.
  UConverter* converterFor(std::string_view charset);

  std::map<std::string, Converter> converters_;  // by lower-case name
};

// Appends to out a text value with its backslash escapes undone: "\n" and "\N" give a line
// break, a backslash before one of ",;:\" gives that character, any other backslash stays.
// An unescaped "," becomes commaAs (the separator of a list of values).
void appendUnescaped(std::string_view text, std::string_view commaAs, std::string& out);

// Whether a value reads the same unescaped and on one line: no backslash, comma or line
// break, and no white space around it. Most values are so, and need no work.
bool isPlain(std::string_view value);

// The components of a structured value (N, ADR, ORG) at its unescaped ";", still escaped:
// as many as parts holds, the last one taking the rest. The parts not given stay empty.
void splitComponents(std::string_view value, std::span<std::string_view> parts);

// Appends the text on one line: each of its lines without the white space around it, the
// empty ones left out, the others joined by joiner.
void appendOneLine(std::string_view text, std::string_view joiner, std::string& out);
// Appends the text with each of its line breaks (CRLF, CR or LF) as CRLF, the way the
// multi-line fields of a card keep them, and no white space around it.
void appendWithLineBreaks(std::string_view text, std::string& out);

}  // namespace vardelo::vcard
