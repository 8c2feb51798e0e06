// The reading of WebDAV answers as servers write them: prefixes of their own choosing,
// statuses per response or per property, members removed since a sync token.
#include "carddav/dav_xml.h"

#include <gtest/gtest.h>

namespace vardelo {
namespace {

// Each answer must be accepted by dav::read; then the entry count, the first entry and the token
// of the whole answer are compared. Entries after the first are only counted.
TEST(DavXml, ReadsTheAnswersOfServers) {
  struct Row {
    const char* what;
    const char* xml;
    size_t entries;
    dav::Entry first;
    // The token directly under multistatus, apart from one among an entry's properties: the first
    // row's token sits inside a prop, so it is expected in first and this stays empty, while tok-2
    // of the sync report lands here.
    std::string syncToken;
  };
  // In the first row one response has two propstat blocks, 200 and 404; status 200 and an empty
  // etag are expected, so the block of absent properties must not overwrite the one found. In the
  // sync report the 404 stands on the response itself and becomes the entry's status.
  const Row rows[] = {
      {"a collection asked of itself, DAV: as the default namespace",
       R"(<?xml version="1.0"?><multistatus xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav">
          <response><href>/u/contacts/</href><propstat><prop>
            <resourcetype><collection/><CR:addressbook/></resourcetype>
            <sync-token>http://radicale.org/ns/sync/abc</sync-token>
            <CR:supported-address-data><CR:address-data-type content-type="text/vcard" version="4.0"/>
              <CR:address-data-type content-type="text/vcard" version="3.0"/></CR:supported-address-data>
          </prop><status>HTTP/1.1 200 OK</status></propstat>
          <propstat><prop><getetag/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>
          </multistatus>)",
       1,
       {"/u/contacts/", 200, "", "", true, true, "http://radicale.org/ns/sync/abc", {"4.0", "3.0"}},
       ""},
      {"members with entity tags, prefixes of the server's own, an absolute href",
       R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>https://h.example/u/c/a%20b.vcf</d:href>
          <d:propstat><d:prop><d:getetag>"e1"</d:getetag><d:resourcetype/></d:prop>
          <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
          <d:response><d:href>/u/c/x.vcf</d:href><d:propstat><d:prop><d:getetag>"e2"</d:getetag></d:prop>
          <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)",
       2,
       {"https://h.example/u/c/a%20b.vcf", 200, "\"e1\"", "", false, false, "", {}},
       ""},
      {"a sync report: a member removed since, and the new token",
       R"(<multistatus xmlns="DAV:"><response><href>/u/c/gone.vcf</href>
          <status>HTTP/1.1 404 Not Found</status></response>
          <sync-token>tok-2</sync-token></multistatus>)",
       1,
       {"/u/c/gone.vcf", 404, "", "", false, false, "", {}},
       "tok-2"},
      {"a multiget: the vCard with its escapes read back",
       R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><response>
          <href>/u/c/1.vcf</href><propstat><prop><getetag>"9"</getetag>
          <C:address-data>BEGIN:VCARD&#13;
FN:A &amp; B&#13;
END:VCARD&#13;
</C:address-data></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>)",
       1,
       {"/u/c/1.vcf",
        200,
        "\"9\"",
        "BEGIN:VCARD\r\nFN:A & B\r\nEND:VCARD\r\n",
        false,
        false,
        "",
        {}},
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    dav::MultiStatus answer;
    ASSERT_TRUE(dav::read(row.xml, answer).ok());
    // Every row expects at least one entry, and a wrong count ends the test here, so front() is
    // not called on an empty list.
    ASSERT_EQ(answer.entries.size(), row.entries);
    const dav::Entry& got = answer.entries.front();
    EXPECT_EQ(got.href, row.first.href);
    EXPECT_EQ(got.status, row.first.status);
    EXPECT_EQ(got.etag, row.first.etag);
    // In the XML a character reference gives the carriage return before each line feed, so the
    // vCard comes out with CRLF line ends.
    EXPECT_EQ(got.addressData, row.first.addressData);
    EXPECT_EQ(got.collection, row.first.collection);
    EXPECT_EQ(got.addressBook, row.first.addressBook);
    EXPECT_EQ(got.syncToken, row.first.syncToken);
    EXPECT_EQ(got.vCardVersions, row.first.vCardVersions);
    EXPECT_EQ(answer.syncToken, row.syncToken);
  }
}

// Four refusals: empty input, well-formed XML with another root, a root never closed, and an
// answer cut off after a complete href, which must not pass for a short but valid one.
TEST(DavXml, RefusesWhatIsNoMultiStatus) {
  for (const char* xml : {"", "<html><body>Login</body></html>", "<multistatus>",
                          "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a</d:href>"}) {
    SCOPED_TRACE(xml);
    dav::MultiStatus answer;
    EXPECT_FALSE(dav::read(xml, answer).ok());
  }
}

TEST(DavXml, QueriesEscapeWhatTheyCarry) {
  EXPECT_NE(dav::syncCollectionQuery("a<b&c").find("<d:sync-token>a&lt;b&amp;c</d:sync-token>"),
            std::string::npos);
  const std::string multiget = dav::multigetQuery({"/u/c/1.vcf", "/u/c/&.vcf"});
  EXPECT_NE(multiget.find("<d:href>/u/c/1.vcf</d:href><d:href>/u/c/&amp;.vcf</d:href>"),
            std::string::npos);
}

TEST(DavXml, PathOfAnHref) {
  EXPECT_EQ(dav::pathOf("https://h.example:8443/u/c/1.vcf"), "/u/c/1.vcf");
  EXPECT_EQ(dav::pathOf("/u/c/1.vcf"), "/u/c/1.vcf");
  EXPECT_EQ(dav::pathOf("https://h.example"), "/");
}

TEST(DavXml, MembersAndTheCollectionByTheirPaths) {
  // A "%" that starts no escape, as a careless server writes it, is taken as it stands.
  EXPECT_EQ(dav::memberPath("https://h/u/c/100%25.vcf"), "/u/c/100%25.vcf");
  // After this "%" comes ".v", not two hex digits, so it is a literal and is escaped: the result
  // equals that of the properly written "100%25.vcf" above.
  EXPECT_EQ(dav::memberPath("/u/c/100%.vcf"), "/u/c/100%25.vcf");
  EXPECT_EQ(dav::memberPath("/u/c/%zz.vcf"), "/u/c/%25zz.vcf");
  // A missing final slash, a scheme with host and port, and %63, which decodes to "c", make no
  // difference: each still names /u/c/.
  for (const char* self : {"/u/c/", "/u/c", "https://h:8443/u/c/", "/u/%63/"})
    EXPECT_TRUE(dav::namesCollection(self, "/u/c/")) << self;
  // A member, the parent folder, and two stray "%" signs: one in a name below the collection, one
  // that makes the collection's own name a different one.
  for (const char* member : {"/u/c/a.vcf", "/u/", "/u/c/%zz", "/u/c%"})
    EXPECT_FALSE(dav::namesCollection(member, "/u/c/")) << member;
}

}  // namespace
}  // namespace vardelo
