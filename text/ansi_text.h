#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vardelo {

// A text as the program holds it: one byte a character, in the Windows-1256 code page.
using AnsiText = std::string;

// Converts Windows-1256 bytes to UTF-8. Every byte has a character, so this cannot fail.
std::string toUtf8(std::string_view ansi);
// The UTF-8 form of one byte of the code page.
std::string_view utf8Of(unsigned char byte);

// Converts UTF-8 to Windows-1256; empty when a character has no place in the code page
// or the input is not valid UTF-8.
std::optional<AnsiText> fromUtf8(std::string_view utf8);
// Converts UTF-8 to Windows-1256 onto the end of out; false on failure, with out then holding
// part of the text.
bool appendFromUtf8(std::string_view utf8, AnsiText& out);
// How many bytes at the start of a text are valid UTF-8: its size when all are.
size_t validUtf8Length(std::string_view text);

// The Unicode character of one byte of the code page; every one of them is in the Basic
// Multilingual Plane, so it is one UTF-16 unit.
char16_t unicodeOf(unsigned char byte);

// The text with each letter folded to one case (Latin "Zoé" and "ZOé" both give "zoé");
// letters without case, as the Arabic ones, stay.
AnsiText foldCase(std::string_view text);
// Whether text begins with a prefix already folded, letter case not counted.
bool startsWithFolded(std::string_view text, std::string_view foldedPrefix);

// The program's own literals, written in UTF-8 in the sources. Aborts on a character the
// code page cannot hold: that is a fault in the program, not in its input.
AnsiText ansi(std::string_view utf8Literal);

}  // namespace vardelo
