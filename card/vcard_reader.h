#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "card/contact.h"

namespace vardelo {

// The character set of a vCard file's 8-bit values that name none and are not UTF-8,
// guessed over the whole file the first time a value needs it: every run of the file then
// reads such values alike, and a file of UTF-8 costs no guess. Runs read on threads of their
// own may share one.
class VCardCharsetGuess {
 public:
  // The text of the whole file, as inputText gives it, which must outlive the guess.
  explicit VCardCharsetGuess(std::string_view text) : text_(text) {}
  const std::string& charset() const;

 private:
  std::string_view text_;
  mutable std::once_flag guessed_;
  mutable std::string charset_;
};

// The contacts of a vCard file, versions 4.0, 3.0 and 2.1 as phones and mail programs write
// them, in the order they come, each already fitted to the ten texts of a card, in UTF-8.
// Each is handed to take as it is read, and is valid only during the call: a large file
// needs the memory of only one contact. A UTF-16 file is read too. The source fails when the
// bytes hold no vCard at all.
ContactSource readVCards(std::string_view bytes,
                         const std::function<void(const ReadContact&)>& take);
// The same, all in one.
std::vector<ReadContact> readVCards(std::string_view bytes);
// The contacts of one run of a file's text, as inputText gives it (see vCardRuns), with the
// guess made over the whole text.
ContactSource readVCards(std::string_view run, const VCardCharsetGuess& guess,
                         const std::function<void(const ReadContact&)>& take);

// Cuts the text of a file, as inputText gives it, into at most pieces runs of about the same
// size, each of whole vCards: a cut comes only where a vCard begins on the line after
// another ended, so that each run reads alone as it reads within the whole file. A small
// file is one run.
std::vector<std::string_view> vCardRuns(std::string_view text, size_t pieces);

}  // namespace vardelo
