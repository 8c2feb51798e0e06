#pragma once

#include <cstddef>
#include <string_view>

#include "text/ansi_text.h"

namespace vardelo {

// The pieces the window's reports are made of: the import's, the sync's and a damaged card
// file's.

// A count, in the digits every line of the window writes.
AnsiText number(size_t n);

// The last line of a list cut short: "و 12 أخرى".
AnsiText othersLine(size_t more);

// A text from another program's file or from a server on one line of a report, whatever it
// holds: a character the code page lacks in its faithful form there, or "?", a line break or
// another control character as a blank.
AnsiText onOneLine(std::string_view utf8);

}  // namespace vardelo
