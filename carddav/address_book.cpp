/*
 * Speaks CardDAV for one collection over a single HTTP session. The constructor splits the URL
 * into origin_ and path_, and each request goes through send, which joins them again, turns
 * transport errors and refused access into a failed Status and records the kind in failure_. The
 * reading calls expect a 207 answer and let dav::read parse it into entries with a status of their
 * own. open comes first, since it fills in the sync token and vCard version that callers read
 * afterwards.
 */
#include "carddav/address_book.h"

#include <algorithm>

#include "carddav/dav_xml.h"

namespace vardelo {
namespace {

// How many vCards one multiget asks for.
constexpr size_t kFetchBatch = 500;

// The status of an answer, said so a person may know it.
Status refusedWith(long code, std::string_view doing) {
  // The words passed in must follow "refused to": 500 with "answer REPORT" gives "the server
  // refused to answer REPORT (HTTP 500)".
  return Status::failure("the server refused to " + std::string(doing) + " (HTTP " +
                         std::to_string(code) + ")");
}

}  // namespace

AddressBook::AddressBook(std::string url, std::string user, const std::string& password)
    : http_(std::move(user), password), hasPassword_(!password.empty()) {
  const size_t scheme = url.find("://");
  const size_t path = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
  origin_ = url.substr(0, path);
  path_ = path == std::string::npos ? "/" : url.substr(path);
  // hrefFor appends a file name directly to path_, so the slash at its end has to be there.
  if (!path_.ends_with('/')) path_ += '/';
}

// Succeeds for any HTTP status but 401 and 403, so callers must still check response.code. The
// path has to begin with "/", as it is appended to the origin unchanged.
Status AddressBook::send(std::string_view method, const std::string& path,
                         std::vector<std::string> headers, std::string_view body,
                         HttpResponse& response) {
  const HttpRequest request{
      .method = method, .url = origin_ + path, .headers = std::move(headers), .body = body};
  if (const Status sent = http_.send(request, response); !sent.ok()) {
    // A failed transfer counts as Insecure only if there is a password and keepsPasswordSafe turns
    // the URL down.
    failure_ = hasPassword_ && !keepsPasswordSafe(request.url) ? SyncFailure::Insecure
                                                               : SyncFailure::Unreachable;
    return sent;
  }
  if (response.code == 401 || response.code == 403) {
    failure_ = response.code == 401 ? SyncFailure::Authentication : SyncFailure::Forbidden;
    return Status::failure(response.code == 401
                               ? "the server refused the user name or password"
                               : "the server does not let this user reach the address book");
  }
  return Status::success();
}

Status AddressBook::multiStatus(std::string_view method, const std::string& path,
                                std::string_view depth, std::string_view body,
                                std::string& answer) {
  HttpResponse response;
  std::vector<std::string> headers = {"Content-Type: application/xml; charset=utf-8"};
  if (!depth.empty()) headers.push_back("Depth: " + std::string(depth));
  if (const Status sent = send(method, path, std::move(headers), body, response); !sent.ok())
    return sent;
  // Only 207 carries the multi-status body that callers parse; even a plain 200 is an error here.
  if (response.code != 207) return refusedWith(response.code, "answer " + std::string(method));
  answer = std::move(response.body);
  return Status::success();
}

Status AddressBook::open() {
  HttpResponse response;
  if (const Status sent =
          send("PROPFIND", path_, {"Content-Type: application/xml; charset=utf-8", "Depth: 0"},
               dav::kCollectionQuery, response);
      !sent.ok())
    return sent;
  // Set ahead of the checks so that every early return below reports it; only a full success
  // resets it to None.
  failure_ = SyncFailure::NotAddressBook;
  if (response.code == 404) return Status::failure("there is no address book at this address");
  if (response.code != 207) return refusedWith(response.code, "say what is at this address");
  dav::MultiStatus status;
  if (const Status read = dav::read(response.body, status); !read.ok()) return read;
  // Depth 0 asks about the collection alone, so the first entry with a 2xx status is taken as its
  // description.
  const auto self = std::find_if(status.entries.begin(), status.entries.end(),
                                 [](const dav::Entry& e) { return e.status / 100 == 2; });
  if (self == status.entries.end() || !self->addressBook)
    return Status::failure("the address is not a CardDAV address book");
  failure_ = SyncFailure::None;
  syncToken_ = self->syncToken;
  // RFC 6352 makes 3.0 the version every server takes; 4.0 when the server names it first.
  version_ = !self->vCardVersions.empty() && self->vCardVersions.front() == "4.0"
                 ? VCardVersion::V4
                 : VCardVersion::V3;
  return Status::success();
}

Status AddressBook::list(std::vector<ServerItem>& items) {
  items.clear();
  std::string answer;
  if (const Status asked = multiStatus("PROPFIND", path_, "1", dav::kEtagQuery, answer);
      !asked.ok())
    return asked;
  dav::MultiStatus status;
  if (const Status read = dav::read(answer, status); !read.ok()) return read;
  for (dav::Entry& entry : status.entries) {
    // A depth 1 listing also returns the collection itself, which must not pass for a card.
    if (entry.collection || entry.status / 100 != 2 || dav::namesCollection(entry.href, path_))
      continue;
    items.push_back({dav::memberPath(entry.href), std::move(entry.etag)});
  }
  return Status::success();
}

Status AddressBook::changesSince(const std::string& token, ServerChanges& changes, bool& expired) {
  changes = {};
  expired = false;
  HttpResponse response;
  if (const Status sent =
          send("REPORT", path_, {"Content-Type: application/xml; charset=utf-8", "Depth: 0"},
               dav::syncCollectionQuery(token), response);
      !sent.ok())
    return sent;
  // A token the server no longer knows is refused (RFC 6578: 403 or 409 with
  // valid-sync-token); so is the report itself by a server without it.
  if (response.code != 207) {
    expired = true;
    return Status::success();
  }
  dav::MultiStatus status;
  if (const Status read = dav::read(response.body, status); !read.ok()) return read;
  for (dav::Entry& entry : status.entries) {
    // The report can name the collection too, and a 404 on it must not read as a removed card.
    if (entry.collection || dav::namesCollection(entry.href, path_)) continue;
    if (entry.status == 404)
      changes.removed.push_back(dav::memberPath(entry.href));
    else if (entry.status / 100 == 2)
      changes.changed.push_back({dav::memberPath(entry.href), std::move(entry.etag)});
  }
  changes.syncToken = std::move(status.syncToken);
  return Status::success();
}

// Asks in batches: 1200 paths make requests of 500, 500 and 200, and no paths make none. A failure
// partway leaves the earlier batches in cards.
Status AddressBook::fetch(const std::vector<std::string>& hrefs, std::vector<Fetched>& cards) {
  cards.clear();
  for (size_t from = 0; from < hrefs.size(); from += kFetchBatch) {
    const std::vector<std::string> batch(
        hrefs.begin() + static_cast<std::ptrdiff_t>(from),
        hrefs.begin() + static_cast<std::ptrdiff_t>(std::min(hrefs.size(), from + kFetchBatch)));
    std::string answer;
    if (const Status asked = multiStatus("REPORT", path_, "1", dav::multigetQuery(batch), answer);
        !asked.ok())
      return asked;
    dav::MultiStatus status;
    if (const Status read = dav::read(answer, status); !read.ok()) return read;
    // Members without a 2xx status or card data are skipped, so cards can hold fewer entries than
    // hrefs; match them by href, not by position.
    for (dav::Entry& entry : status.entries)
      if (entry.status / 100 == 2 && !entry.addressData.empty())
        cards.push_back(
            {dav::memberPath(entry.href), std::move(entry.etag), std::move(entry.addressData)});
  }
  return Status::success();
}

// Success means only that the server answered; whether the card was written is in outcome. If
// sending fails, outcome, code and newEtag are left untouched.
Status AddressBook::put(const std::string& href, const std::string& vCard, const std::string& etag,
                        WriteOutcome& outcome, long& code, std::string& newEtag) {
  HttpResponse response;
  // The precondition makes the server do the check and the write in one step. If it does not hold,
  // the server answers 412, which becomes Conflict.
  std::vector<std::string> headers = {"Content-Type: text/vcard; charset=utf-8",
                                      etag.empty() ? "If-None-Match: *" : "If-Match: " + etag};
  if (const Status sent = send("PUT", href, std::move(headers), vCard, response); !sent.ok())
    return sent;
  code = response.code;
  outcome = response.code / 100 == 2 ? WriteOutcome::Done
            : response.code == 412   ? WriteOutcome::Conflict
                                     : WriteOutcome::Refused;
  newEtag = response.etag;
  return Status::success();
}

Status AddressBook::remove(const std::string& href, const std::string& etag, WriteOutcome& outcome,
                           long& code) {
  HttpResponse response;
  if (const Status sent = send("DELETE", href, {"If-Match: " + etag}, {}, response); !sent.ok())
    return sent;
  code = response.code;
  // A 404 means the member is already gone, which is what the caller wanted, so it counts as Done.
  outcome = response.code / 100 == 2 || response.code == 404 ? WriteOutcome::Done
            : response.code == 412                           ? WriteOutcome::Conflict
                                                             : WriteOutcome::Refused;
  return Status::success();
}

// Sends nothing and adds uid unescaped, so it must be fit for a URL path: "ab12" under
// "/dav/book/" gives "/dav/book/ab12.vcf".
std::string AddressBook::hrefFor(const std::string& uid) const { return path_ + uid + ".vcf"; }

}  // namespace vardelo
