#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct UConverter;

namespace vardelo::vcard {

// Puts into out the bytes of a quoted-printable value: "=XX" gives the byte XX; an "=" not
// followed by two hex digits stays as written. Soft line breaks are already gone (LineReader).
void decodeQuotedPrintable(std::string_view value, std::string& out);

// The UTF-8 text of a value.
struct DecodedText {
  std::string_view text;  // the value's own bytes when they are UTF-8, else converted
  // Whether some of it could not be read in its character set, and became U+FFFD, or the
  // set it names is not known.
  bool mended = false;
};

// Gathers 8-bit values that name no character set, to guess the one they are in.
class CharsetSample {
 public:
  // Takes a value in, as far as there is room, unless it is ASCII, which tells nothing of
  // the set; a character cut at its end is left out, so that a writer that cuts values
  // (abook) does not make UTF-8 look like something else.
  void add(std::string_view value);
  bool full() const;
  // UTF-8 when valid sequences of it are at least as many as the bytes that are not, else
  // the best of ICU's guesses among windows-1256, ISO-8859-1, windows-1252 and ISO-8859-6,
  // and windows-1256 when it makes none of them: the code page of the Arabic Windows
  // programs that write such files.
  std::string charset() const;

 private:
  std::string text_;
};

// Turns value bytes into UTF-8 from the character set a CHARSET param names, keeping each
// converter it opens for the rest of the file.
class TextDecoder {
 public:
  // unnamedCharset gives the character set of 8-bit text that names none and is not UTF-8;
  // it is asked only when such a value comes.
  explicit TextDecoder(std::function<const std::string&()> unnamedCharset);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Bytes not valid in the character set become U+FFFD; a character set that ICU does not
  // know reads as if none were named. A text that had to be converted is made in scratch,
  // and is valid as long as scratch is unchanged.
  DecodedText toUtf8(std::string_view bytes, std::string_view charset, std::string& scratch);
  // Whether a value was read in the unnamed character set.
  bool usedUnnamedCharset() const { return usedUnnamed_; }

 private:
  struct Closer {
    void operator()(UConverter* converter) const;
  };
  using Converter = std::unique_ptr<UConverter, Closer>;
  // The converter of a character set, which writes U+FFFD for what it cannot read and notes
  // so in mended_; null when ICU has none by that name.
  UConverter* converterFor(std::string_view charset);
  DecodedText unnamed(std::string_view bytes, std::string& scratch);
  // The text of bytes in a named character set; none when ICU does not know it.
  std::optional<DecodedText> named(std::string_view bytes, std::string_view charset,
                                   std::string& scratch);

  std::function<const std::string&()> unnamedCharset_;
  std::map<std::string, Converter> converters_;  // by lower-case name
  Converter utf8_;                               // the one that writes the UTF-8
  bool mended_ = false;
  bool usedUnnamed_ = false;
};

// How a version escapes its values: 3.0 and 4.0 with backslashes, and a comma between the
// items of a list; 2.1 only a ";" (phones escape it in every value), all else as written (a
// path such as C:\new is no line break there).
enum class Escapes { Backslash, Semicolon };

// Appends to out a text value with its escapes undone. With backslashes: "\n" and "\N" give
// a line break, a backslash before one of ",;:\" gives that character, any other backslash
// stays, and an unescaped "," becomes commaAs (the separator of a list of values).
void appendUnescaped(std::string_view text, std::string_view commaAs, std::string& out,
                     Escapes escapes = Escapes::Backslash);

// Whether a value reads the same unescaped and on one line: no backslash, comma or line
// break, and no white space around it. Most values are so, and need no work.
bool isPlain(std::string_view value);

// The components of a structured value (N, ADR, ORG) at its unescaped ";", still escaped:
// as many as parts holds, the last one taking the rest. The parts not given stay empty.
void splitComponents(std::string_view value, std::span<std::string_view> parts);

// Appends the components of an ADR in their order, unescaped, those not empty joined by ", ";
// a line break within one stays, as the card keeps them. part is scratch space for the work.
void appendAddress(std::string_view value, Escapes escapes, std::string& part, std::string& out);

// Whether two texts have the same words in the same order, whatever blanks, line breaks and
// commas stand between them: an address as a LABEL writes it, and as its ADR does.
bool sameWords(std::string_view a, std::string_view b);

// Appends the text on one line: each of its lines without the white space around it, the
// empty ones left out, the others joined by joiner.
void appendOneLine(std::string_view text, std::string_view joiner, std::string& out);
// Appends the text with each of its line breaks (CRLF, CR or LF) as CRLF, the way the
// multi-line fields of a card keep them, and no white space around it.
void appendWithLineBreaks(std::string_view text, std::string& out);

}  // namespace vardelo::vcard
