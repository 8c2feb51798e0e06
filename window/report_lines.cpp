/*
 * Makes the small text pieces that reports share, from counts and from foreign UTF-8.
 */
#include "window/report_lines.h"

#include <string>

#include "text/faithful_form.h"

namespace vardelo {

AnsiText number(size_t n) { return ansi(std::to_string(n)); }

AnsiText othersLine(size_t more) { return ansi("و ") + number(more) + ansi(" أخرى"); }

AnsiText onOneLine(std::string_view utf8) {
  AnsiText text;
  UnkeptCharacters unkept;
  appendFaithfulUtf8(utf8, text, unkept);
  // Without the cast, bytes above 0x7F would count as negative where char is signed, and turn into
  // blanks.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
  return text;
}

}  // namespace vardelo
