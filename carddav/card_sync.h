// Two-way sync of a card file with one CardDAV address book (RFC 6352) on a server: the
// command-line tool and the card window both sync through here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "card/codec.h"
#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// What a sync is asked to do. The password is held only for the run: it is never written.
struct SyncRequest {
  AnsiText cardFile;     // the card file, made when it is missing
  std::string url;       // the address book's collection, http(s)
  std::string user;      // empty: no user name is sent
  std::string password;  // empty: none is sent
  CodecKey key;
};

// Why a card was left out of a sync; the card stays as it was on both sides.
enum class SyncLeftOut {
  Unreadable,  // the server's vCard could not become a card (empty, no vCard at all)
  NameTaken,   // the server holds two vCards of one name; the first one is kept
  FileFull,    // the card file holds the most cards it can
  Refused,     // the server refused to store the card (its status in the detail)
};

struct SyncOutcome {
  std::string name;  // the card's name, in UTF-8
  SyncLeftOut why;
  std::string detail;  // in English, for the tool; empty when there is nothing more to say
};

// Why a sync could not be made, for the window to word.
enum class SyncFailure {
  None,
  CardFile,        // the card file could not be read whole, locked or written
  State,           // what the last sync kept could not be read
  Insecure,        // a password would cross the network unencrypted (http to another machine)
  Unreachable,     // no answer from the server
  Authentication,  // the server refused the user name or password
  Forbidden,       // the server does not let this user reach the address book
  NotAddressBook,  // the address is no CardDAV address book
  WentAway,        // the server stopped answering, or answered amiss, in the middle
};

// What a sync did, for the tool and the window to word.
struct SyncReport {
  // A failure when the sync could not be made: the server could not be reached, refused the
  // user name or password, is no CardDAV address book, or went away in the middle; the card
  // file could not be read, locked or written. The card file is then as it was.
  Status status = Status::success();
  SyncFailure failure = SyncFailure::None;
  size_t sent = 0;      // cards the server took: new, changed or deleted there
  size_t received = 0;  // cards the card file took: new, changed or deleted here
  size_t merged = 0;    // cards changed on both sides, the server's version
                        // kept in the notes
  std::vector<SyncOutcome> leftOut;
  bool done() const { return status.ok() && leftOut.empty(); }
};

// Told, on the thread that syncs, how far the sync has come: a step out of about how many.
using SyncProgress = std::function<void(size_t done, size_t total)>;

// Syncs the card file with the address book both ways, then keeps what was synced in the
// sync state (a file in the settings folder for each card file and address), and changes
// the card file under its lock in one atomic write. A card changed on both sides keeps the
// card file's version on the server too, and the server's version in its notes under
// "نسخة الخادم:"; a card deleted on one side and changed on the other is kept.
SyncReport syncCardFile(const SyncRequest& request, const SyncProgress& progress = {});

}  // namespace vardelo
