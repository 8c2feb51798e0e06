// A card as a CardDAV server holds it, one vCard a card, and back: out through the vCard
// writer of the export, in through the reader and the rules of the import.
#pragma once

#include <string>
#include <string_view>

#include "card/card.h"
#include "card/codec.h"
#include "card/vcard_writer.h"
#include "text/ansi_text.h"

namespace vardelo {

// The vCard of a card, with its UID.
std::string vCardOf(const Card& card, std::string_view uid, VCardVersion version);

// A server's vCard made a card, by the import's rules.
struct IncomingCard {
  std::string problem;  // why it cannot be a card, in English; empty when it can
  Card card;
  StoredCard stored;  // the card as the card file keeps it
  std::string uid;    // the vCard's, as it came; empty when it has none
};
IncomingCard cardOfVCard(std::string_view vCard, const CodecKey& key);

// A UID made anew: 128 random bits, as a UUID.
std::string newUid();

}  // namespace vardelo
