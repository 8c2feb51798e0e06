#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "card/card.h"
#include "card/codec.h"
#include "card/contact.h"

namespace vardelo {

// Why a contact did not become a card.
enum class LeftOut {
  Problem,          // the file it came from said so
  NoName,           // empty or only blanks
  NameTaken,        // another card has that very name
  OutsideCodePage,  // a character that Windows-1256 cannot hold
  HoldsSeparator,   // "¶", which separates the fields of a card's body
  FileFull,         // the card file holds kMostCards already
};
inline constexpr size_t kLeftOutCount = 6;

// What became of one contact: a card, or left out, with the text at fault where there is one.
struct ImportVerdict {
  std::optional<LeftOut> leftOut;
  CardText text = CardText::Name;
};

// A contact made ready to be a card, as far as that depends on no other card: the card as
// stored, or why it cannot be one.
struct PreparedContact {
  ImportVerdict verdict;
  AnsiText name;         // plain, to be checked against the names of the other cards
  AnsiText title, body;  // as the card file stores them
};

// Turns contacts into cards stored with a key, for a card file that already holds some: one
// for each contact that can be a card with a name no other card has, as long as there is room.
class CardImport {
 public:
  CardImport(const CodecKey& key, size_t cardsHeld) : key_(key), held_(cardsHeld) {}
  // The name of a card the file holds, plain.
  void holdName(std::string_view name) { names_.emplace(name); }
  // Makes room for about this many contacts to come, so that a large input is not copied
  // again and again as it grows.
  void expect(size_t contacts);
  // The work on one contact that needs no other: several threads may prepare at once.
  PreparedContact prepare(const ReadContact& contact) const;
  // Makes a prepared contact a card, unless it cannot be one, another card has its name, or
  // the file is full; one left out keeps its name. Contacts are taken in the order of their
  // file.
  ImportVerdict take(PreparedContact&& contact);
  ImportVerdict add(const ReadContact& contact) { return take(prepare(contact)); }
  // The titles and bodies of the cards added, as the card file stores them.
  const std::vector<AnsiText>& titles() const { return titles_; }
  const std::vector<AnsiText>& bodies() const { return bodies_; }

 private:
  CodecKey key_;
  size_t held_;
  std::unordered_set<AnsiText> names_;
  std::vector<AnsiText> titles_, bodies_;
};

}  // namespace vardelo
