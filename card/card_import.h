#pragma once

#include <optional>
#include <vector>

#include "card/card.h"
#include "card/card_list.h"
#include "card/codec.h"
#include "card/contact.h"

namespace vardelo {

// Why a contact did not become a card.
enum class LeftOut {
  Problem,    // the file it came from said so
  NoName,     // empty: no text at all, or only blanks
  NameTaken,  // another card has that very name
  FileFull,   // the card file holds kMostCards already
};
inline constexpr size_t kLeftOutCount = 4;

// What became of one contact: a card, or left out.
struct ImportVerdict {
  std::optional<LeftOut> leftOut;
};

// A contact made ready to be a card, as far as that depends on no other card: the card as
// stored, or why it cannot be one.
struct PreparedContact {
  ImportVerdict verdict;
  std::vector<ContactChange> changes;  // the reader's, then those of fitting it to a card
  AnsiText name;                       // plain, to be checked against the names of the other cards
  AnsiText title, body;                // as the card file stores them
};

// Turns contacts into cards of a card list, by the rules every card stored follows: one for
// each contact that can be a card with a name no other card has, as long as the card file
// is not full.
class CardImport {
 public:
  CardImport(const CodecKey& key, CardList& cards) : key_(key), cards_(cards) {}
  // The work on one contact that needs no other: several threads may prepare at once. Each
  // text is fitted to its field, and each change told: a character outside the code page
  // takes its faithful form or "?"; a line break in a one-line field becomes a blank, "¶" a
  // line break or a blank, a control character "?"; a text too long for its field is cut
  // there and kept whole in the general information, and what that cannot hold is cut. A
  // contact with no name takes one from its other texts; one with no text is left out.
  PreparedContact prepare(const ReadContact& contact) const;
  // Adds a prepared contact to the list as a card, unless it cannot be one, another card
  // has its name, or the list is full; one left out keeps its name. Contacts are taken in
  // the order of their file.
  ImportVerdict take(PreparedContact&& contact);
  ImportVerdict add(const ReadContact& contact) { return take(prepare(contact)); }

 private:
  CodecKey key_;
  CardList& cards_;
};

}  // namespace vardelo
