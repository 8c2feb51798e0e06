#pragma once

#include <vector>

#include "carddav/card_sync.h"
#include "text/ansi_text.h"

namespace vardelo {

// What the next sync asks again after this one, because the server could not be used with
// what was kept: the address, and the user name that goes with it, or the user name alone.
enum class AskedAgain {
  Nothing,   // the sync was made, or the card file's side failed
  UserName,  // the server refused the user name or the password
  Address,   // the server could not be reached there, or holds no address book there
};
AskedAgain askedAgainAfter(const SyncReport& report);

// The lines of the box that ends a sync of the card file with the address book, in Arabic:
// how many cards went each way and were merged, and each card left out with why; or why the
// sync could not be made, which left the card file as it was, and what the next one asks
// again.
std::vector<AnsiText> syncReportLines(const SyncReport& report, const AnsiText& cardFile,
                                      const AnsiText& address);

}  // namespace vardelo
