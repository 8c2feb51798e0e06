#pragma once

#include <vector>

#include "carddav/card_sync.h"
#include "text/ansi_text.h"

namespace vardelo {

// What the next sync asks again after this one, because the server could not be used with
// what was kept: the address, and the user name that goes with it, or the user name alone.
enum class AskedAgain {
  Nothing,   // the sync was made, or failed on the card file's side or in the middle
  UserName,  // the server refused the user name or the password
  Address,   // no server answered there, or it holds no address book there for this user
};
AskedAgain askedAgainAfter(const SyncReport& report);

// The line that refuses an address that would send the password unencrypted.
AnsiText unencryptedAddressLine();

// The lines of the box that ends a sync of the card file with the address book, in Arabic:
// how many cards went each way and were merged, and each card left out with why; or why the
// sync could not be made and what the next one asks again.
std::vector<AnsiText> syncReportLines(const SyncReport& report, const AnsiText& cardFile,
                                      const AnsiText& address);

}  // namespace vardelo
