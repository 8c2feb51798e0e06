#pragma once

#include <array>
#include <string>
#include <vector>

#include "card/card.h"
#include "system/status.h"

namespace vardelo {

// A card as other programs exchange it: its ten texts in UTF-8, in the order of the card
// window (name, info, mobile, phone1, phone2, fax, email1, email2, web, address).
using ContactTexts = std::array<std::string, kCardTextCount>;

// What became of a text of a contact on its way to a card, besides being taken as it was.
// The tool and the window word each one in their own language.
enum class ContactChangeKind {
  Replaced,     // characters outside Windows-1256 took their nearest form, or "?"; detail
                // holds those characters, each once, in UTF-8
  Undecodable,  // bytes not valid in the value's character set, read with replacement
                // characters; detail names the property
  LineBreak,    // a line break in a one-line field, made a blank
  Moved,        // too long for its field: cut there, and kept whole in the notes
  Cut,          // the notes could not hold everything: detail holds what was cut, in UTF-8
};

struct ContactChange {
  ContactChangeKind kind;
  CardText text = CardText::Name;  // the field it happened in
  std::string detail;
  friend bool operator==(const ContactChange&, const ContactChange&) = default;
};

// A contact read from another program's file, before it becomes a card.
struct ReadContact {
  ContactTexts texts;
  std::string problem;                 // why it cannot become a card, in English; empty when it can
  std::vector<ContactChange> changes;  // what the reading changed, for the report
};

// What a reader learnt of its input as a whole.
struct ContactSource {
  // A failure when the input is not of the format or holds no contact of it at all, saying
  // why in English.
  Status status = Status::success();
  // The character set taken for 8-bit text that named none and was not UTF-8, when that was
  // a guess; empty when nothing was guessed.
  std::string guessedCharset;
  std::vector<std::string> unusedColumns;    // CSV: columns of no field, kept in the notes
  std::vector<std::string> repeatedColumns;  // CSV: a column named again, its values in the notes
  size_t contacts = 0;                       // how many contacts the input held
};

}  // namespace vardelo
