#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "card/card.h"
#include "platform/ansi_text.h"
#include "platform/text_file.h"

namespace vardelo {

// Why a card file gave the cards it gave.
enum class CardFileState {
  Read,        // the file was read; it may hold no card at all
  Missing,     // there is no file at the path
  Unreadable,  // something is there but cannot be read: a folder, no permission ...
};

// The cards of a card file as stored: each title and its body, both encoded, in file order.
struct CardFileContent {
  std::vector<AnsiText> titles;
  std::vector<AnsiText> bodies;
  CardFileState state = CardFileState::Read;
  std::string error;  // the system's reason when the file was not read, in UTF-8
};

// Reads a card file one card at a time, for a reader that need not hold them all. Every pair
// of lines is one card, to the end of the file, so that a later save keeps every line;
// after an odd number of lines the last title gets an empty body.
class CardFileReader {
 public:
  // False, with the system's reason in error(), when the file cannot be read.
  bool open(const AnsiText& path) { return lines_.open(path); }
  const std::string& error() const { return lines_.error(); }
  // The next card as stored, or none at the end of the file.
  std::optional<StoredCard> next();
  // How many cards are left, counted without reading them.
  size_t cardsLeft() const { return (lines_.linesLeft() + 1) / 2; }

 private:
  TextFileReader lines_;
};

// Every card of a card file, as CardFileReader reads them. A file of zero bytes holds no
// card. A file that is missing or cannot be read gives one card with an empty title and
// body, its state saying why.
CardFileContent readCardFile(const AnsiText& path);

// Replaces the file by every title and body, each followed by CR LF, by atomic replacement;
// no cards give a file of zero bytes. Refused, and the old file kept, when the lists differ
// in length or a line holds a line feed, as the file would not read back the same; a
// carriage return reads back as it was, even at the end of a line.
// Empty on success, else the reason in UTF-8.
[[nodiscard]] std::optional<std::string> writeCardFile(const AnsiText& path,
                                                       std::span<const AnsiText> titles,
                                                       std::span<const AnsiText> bodies);

}  // namespace vardelo
