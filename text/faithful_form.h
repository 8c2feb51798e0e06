#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/ansi_text.h"

namespace vardelo {

// What taking a text into the code page could not keep as it was: each character once, in
// the order met.
struct UnkeptCharacters {
  std::u32string replaced;  // every character not taken as itself, those with no form too
  std::u32string unheld;    // those with no form in the code page at all
};

// What stands in the code page for a character that has no form there.
enum class Unheld {
  LeftOut,       // nothing: a box that is typed into leaves it out and says so
  QuestionMark,  // "?", so that a text read from a file shows where something was
};

// The end of the character at i of a UTF-16 text and of the combining marks after it: the
// cluster that is taken into the code page as one.
size_t endOfCluster(std::u16string_view text, size_t i);

// Appends a cluster to out in the code page. What the code page holds stays as it is;
// anything else takes the first faithful form found, in this order: a digit of any script
// as the European digit, the Persian and Urdu letters the code page lacks as the Arabic
// ones (and keheh as kaf, as an Arabic reader writes it, although the code page holds it),
// a letter and the marks after it composed, the compatibility form (NFKC: presentation
// forms, ligatures, full-width forms), ICU's fallbacks of the code page, the letter without
// the accents the code page lacks, ICU's transliteration of Latin to ASCII (ß as ss, Ł as L).
// A character with none stands as unheld says, a combining mark as nothing.
void appendFaithful(std::u16string_view cluster, Unheld unheld, AnsiText& out,
                    UnkeptCharacters& unkept);

// The same for a whole UTF-8 text, each character with no form as "?", and each byte that
// begins no character of UTF-8 as U+FFFD would. A text the code page holds whole is taken as
// fast as appendFromUtf8 takes it.
void appendFaithfulUtf8(std::string_view utf8, AnsiText& out, UnkeptCharacters& unkept);

// Characters in UTF-8, as a report names them.
std::string utf8Of(std::u32string_view characters);

}  // namespace vardelo
