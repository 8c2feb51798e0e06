// The XML of WebDAV (RFC 4918) as CardDAV (RFC 6352) and collection sync (RFC 6578) use it:
// the bodies of the requests, and the reading of a multi-status answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/status.h"

namespace vardelo::dav {

// What a collection is asked of itself (Depth 0): what it is, its sync token, the vCard
// versions it takes.
extern const std::string_view kCollectionQuery;
// What each member is asked (Depth 1): its entity tag.
extern const std::string_view kEtagQuery;
// The members changed since a sync token (empty: all of them), with their entity tags.
std::string syncCollectionQuery(std::string_view token);
// The vCards of the members at these paths, with their entity tags.
std::string multigetQuery(const std::vector<std::string>& hrefs);

// One response of a multi-status answer.
struct Entry {
  std::string href;         // percent-encoded, as the server wrote it
  long status = 0;          // of the response, or of the properties found
  std::string etag;         // quotes kept: it goes back as it came
  std::string addressData;  // the vCard, for a multiget
  bool collection = false, addressBook = false;
  std::string syncToken;                   // the collection's own, asked as a property
  std::vector<std::string> vCardVersions;  // of supported-address-data, in the server's order
};

struct MultiStatus {
  std::vector<Entry> entries;
  std::string syncToken;  // a sync-collection answer's new token
};

// A failure when the text is no multi-status answer.
Status read(std::string_view xml, MultiStatus& answer);

// The path of an href, without scheme and host: "https://h/a/b.vcf" and "/a/b.vcf" both give
// "/a/b.vcf".
std::string_view pathOf(std::string_view href);
// The path of an href as the sync keeps it: a "%" that starts no escape is escaped, so that
// every "%" of it starts one.
std::string memberPath(std::string_view href);
// Whether an href names the collection at collectionPath (which ends in "/") itself, the
// servers' ways of writing it not counted: with or without its last "/", escaped or not.
bool namesCollection(std::string_view href, std::string_view collectionPath);

}  // namespace vardelo::dav
