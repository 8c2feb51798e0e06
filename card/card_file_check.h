#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "card/card_file.h"
#include "card/codec.h"

namespace vardelo {

// What is wrong with one line of a card file.
enum class LineFault {
  CutShort,     // the last line, with no line end, that is not a whole encoded text that decodes
  NotEncoded,   // not an encoded text: not in the codec's wrapper
  Undecodable,  // in the wrapper, but it does not decode with the key
  OutOfPlace,   // a name where a body should be, or a body where a name should be: the
                // first card after a line that is missing or one too many
};

// A line at fault, counted from 1: line 2K - 1 is the name of card K, line 2K its body.
struct DamagedLine {
  size_t line;
  LineFault fault;
};

// What the lines of a card file say of it, as a whole.
enum class CardFileVerdict {
  Sound,         // every line, pair by pair, an encoded text that decodes; or no line at all
  NotCardFile,   // its first line does not even begin as an encoded text does
  OtherKey,      // none of its names decodes with the key: made with another codec key
  TooManyCards,  // more cards than a card file holds
  Damaged,       // a card file, with lines that are cut, not encoded or not decoding
};

struct CardFileCheck {
  CardFileVerdict verdict = CardFileVerdict::Sound;
  // Damaged: each line at fault, in file order.
  std::vector<DamagedLine> damaged;
  // Damaged: the last line, when the file ends after a card's name, with no body.
  std::optional<size_t> nameWithoutBody;
  bool sound() const { return verdict == CardFileVerdict::Sound; }
  // Whether the file's cards can be shown at all: as stored where a line is at fault.
  bool showable() const {
    return verdict == CardFileVerdict::Sound || verdict == CardFileVerdict::Damaged;
  }
};

// Checks every line of a card file as read, with the key its cards are encoded with. A file
// that is missing or cannot be read is none of this check's business: it is Sound. When its
// lines do not pair up, the first card whose name reads as a body (nine separators or more)
// or whose body reads as a name (no separator) is named OutOfPlace.
CardFileCheck checkCardFile(const CardFileContent& content, const CodecKey& key);

// The same check made card by card, for a reader that goes through the lines of a file once
// and does its own work on them on the way, even as they are read (content may then be the
// file as read so far).
class CardFileChecker {
 public:
  // Whether the lines of content are for a checker at all: none when they are not a card
  // file's, or too many, which is then the whole check. On a file as read so far, whether to
  // read on.
  static std::optional<CardFileCheck> refused(const CardFileContent& content);
  explicit CardFileChecker(const CodecKey& key);
  // The title and the body of the card at index, in file order from the first card.
  void card(const CardFileContent& content, size_t index);
  // The same for a reader that has decoded the title, and knows whether it decodes.
  void card(const CardFileContent& content, size_t index, bool titleDecodes);
  // Once every card of content has been checked.
  CardFileCheck finish(const CardFileContent& content);

 private:
  void checkLine(const CardFileContent& content, AnsiView text, size_t line, bool decoded);

  const CodecKey& key_;
  CardFileCheck check_;
  bool aNameDecodes_ = false, aNameIsOfAnotherKey_ = false;
};

}  // namespace vardelo
