#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/ansi_text.h"

namespace vardelo {

// Looks for a text inside texts of the code page as an Arabic reader expects: letter case,
// the vowel marks (harakat, the superscript alef) and tatweel do not count, the forms of alef
// are one letter, teh marbuta is heh, alef maksura is yeh, and the digits of every script are
// the European ones. Accents on Latin letters count. The text looked for and the texts
// searched are both folded, one byte for each folded character, and the search compares the
// folded forms.
class TextSearch {
 public:
  // Why a text cannot be searched for.
  enum class Refusal {
    Empty,
    NotUtf8,
    OnlyIgnored,  // nothing but vowel marks and tatweel, which do not count
  };

  // The search for a UTF-8 text, or none with the reason in why.
  static std::optional<TextSearch> of(std::string_view utf8, Refusal& why);

  // Whether the text appears inside one of texts (Windows-1256), never across two of them.
  // Not const: the texts are folded into a buffer of its own, reused from call to call.
  bool foundInAny(std::span<const AnsiView> texts);

 private:
  TextSearch() = default;

  std::string folded_;  // the text looked for, folded
  // False when the folded text has a character that no text of the code page folds to.
  bool findable_ = true;
  std::string haystack_;
};

// Looks for the texts of the code page that begin with a text, both folded as TextSearch
// folds them, as the search box of the card window looks for names.
class PrefixSearch {
 public:
  explicit PrefixSearch(AnsiView prefix);

  // Whether text begins with the prefix; a prefix that folds to nothing begins every text.
  // Folds only as much of text as it compares.
  bool begins(AnsiView text) const;

 private:
  std::string folded_;
};

}  // namespace vardelo
