// What the last sync of a card file with an address book left: for each card, where it is on
// the server, the version the server then had, and the card as it then was here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

struct SyncedCard {
  std::string href;        // its path on the server
  std::string etag;        // the server's version, as the server wrote it
  std::string uid;         // the vCard's UID, kept as it came
  std::uint64_t hash = 0;  // of the card as stored here (cardHash)
};

// The hash of a card as a card file stores it: with one codec key a card is stored one way,
// so the hash changes when the card does.
std::uint64_t cardHash(AnsiView title, AnsiView body);

struct SyncState {
  std::string syncToken;  // the server's, for the changes since; empty when it has none
  // By the card's name, which is unique in a card file.
  std::map<AnsiText, SyncedCard> cards;

  // The state of a card file and an address book: a file of its own in the settings folder,
  // named by both, so that syncing one card file with two address books keeps them apart.
  static AnsiText pathFor(const AnsiText& cardFile, std::string_view url);
  // A missing file is an empty state: the first sync.
  Status load(const AnsiText& path);
  // By atomic replacement.
  Status save(const AnsiText& path) const;
};

}  // namespace vardelo
