// One CardDAV address book on a server (RFC 6352), as the sync asks it: what it holds and
// what changed, its vCards, and conditional writes that never overwrite another's change.
#pragma once

#include <string>
#include <vector>

#include "card/vcard_writer.h"
#include "carddav/card_sync.h"
#include "carddav/http_session.h"
#include "system/status.h"

namespace vardelo {

// A member of the address book: its path on the server and its version.
struct ServerItem {
  std::string href;
  std::string etag;
};

struct ServerChanges {
  std::vector<ServerItem> changed;  // new or changed
  std::vector<std::string> removed;
  std::string syncToken;  // to ask from next time
};

// How a write fared, when the server answered.
enum class WriteOutcome {
  Done,
  Conflict,  // the member changed or came into being meanwhile: nothing was written
  Refused,   // any other refusal; its status is given
};

class AddressBook {
 public:
  AddressBook(std::string url, std::string user, const std::string& password);

  // Asks the collection what it is. Fails when the server cannot be reached, refuses the user
  // name or password, or the address is no address book; failure() then says which.
  Status open();
  SyncFailure failure() const { return failure_; }
  // The version of vCard the server takes first.
  VCardVersion version() const { return version_; }
  // Its sync token; empty when the server has no collection sync.
  const std::string& syncToken() const { return syncToken_; }

  // Every member with its version.
  Status list(std::vector<ServerItem>& items);
  // The members changed since a sync token. expired says the server no longer knows the
  // token: the caller then lists every member.
  Status changesSince(const std::string& token, ServerChanges& changes, bool& expired);
  // The vCards of members, by their paths.
  struct Fetched {
    std::string href, etag, vCard;
  };
  Status fetch(const std::vector<std::string>& hrefs, std::vector<Fetched>& cards);
  // Writes a member only if it is still at etag, or, with no etag, only if it is not there.
  // newEtag is its version after, when the server says.
  Status put(const std::string& href, const std::string& vCard, const std::string& etag,
             WriteOutcome& outcome, long& code, std::string& newEtag);
  // Removes a member only if it is still at etag; one gone already is as good.
  Status remove(const std::string& href, const std::string& etag, WriteOutcome& outcome,
                long& code);

  // The path of a new member.
  std::string hrefFor(const std::string& uid) const;

 private:
  // Sends a request to a path of the server and checks the answer's status.
  Status send(std::string_view method, const std::string& path, std::vector<std::string> headers,
              std::string_view body, HttpResponse& response);
  Status multiStatus(std::string_view method, const std::string& path, std::string_view depth,
                     std::string_view body, std::string& answer);

  HttpSession http_;
  bool hasPassword_;
  std::string origin_;  // "https://host:port"
  std::string path_;    // the collection's path, ending in "/"
  VCardVersion version_ = VCardVersion::V3;
  std::string syncToken_;
  SyncFailure failure_ = SyncFailure::None;
};

}  // namespace vardelo
