/*
 * Builds the XML bodies of WebDAV requests and turns a multi-status answer into a MultiStatus. One
 * forward-only reader goes down from read to readResponse to readPropstat, and each of these must
 * consume its element to the end before returning, or the loop above it loses its place. The path
 * helpers at the end put hrefs into comparable forms, sharing one test of what counts as a percent
 * escape.
 */
#include "carddav/dav_xml.h"

#include <QXmlStreamReader>
#include <cctype>

namespace vardelo::dav {
namespace {

constexpr QStringView kDav = u"DAV:";
constexpr QStringView kCardDav = u"urn:ietf:params:xml:ns:carddav";

// Text that goes into an XML element as it is.
std::string escaped(std::string_view text) {
  // Quotes stay as they are, so the result fits between tags but not inside an attribute value.
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// "HTTP/1.1 404 Not Found" gives 404.
long statusCode(const QString& line) {
  const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
  // A line without a second word, or with one that is no number, gives 0, which readPropstat does
  // not take as a success.
  return words.size() >= 2 ? words[1].toLong() : 0;
}

// Compares the namespace URI and not the prefix, so "d:href" and "D:href" are the same element
// when both prefixes are bound to "DAV:".
bool is(const QXmlStreamReader& xml, QStringView ns, QStringView name) {
  return xml.namespaceUri() == ns && xml.name() == name;
}

// One <propstat>: its properties go into entry when its status is a success.
void readPropstat(QXmlStreamReader& xml, Entry& entry) {
  // Properties are gathered here first because the status may come after them in the propstat;
  // only then is it known whether they count.
  Entry found;
  long status = 0;
  while (xml.readNextStartElement()) {
    if (is(xml, kDav, u"status")) {
      status = statusCode(xml.readElementText());
    } else if (is(xml, kDav, u"prop")) {
      while (xml.readNextStartElement()) {
        if (is(xml, kDav, u"getetag")) {
          found.etag = xml.readElementText().trimmed().toStdString();
        } else if (is(xml, kCardDav, u"address-data")) {
          found.addressData = xml.readElementText().toStdString();
        } else if (is(xml, kDav, u"sync-token")) {
          found.syncToken = xml.readElementText().trimmed().toStdString();
        } else if (is(xml, kDav, u"resourcetype")) {
          while (xml.readNextStartElement()) {
            found.collection |= is(xml, kDav, u"collection");
            found.addressBook |= is(xml, kCardDav, u"addressbook");
            // Moves past the child's end tag; without it the next readNextStartElement would go
            // down into the child instead of on to its sibling.
            xml.skipCurrentElement();
          }
        } else if (is(xml, kCardDav, u"supported-address-data")) {
          while (xml.readNextStartElement()) {
            if (is(xml, kCardDav, u"address-data-type")) {
              const QStringView type = xml.attributes().value(QStringLiteral("content-type"));
              // A type without a content-type counts as vCard; one that names another format is
              // passed over.
              if (type.isEmpty() || type.compare(u"text/vcard", Qt::CaseInsensitive) == 0)
                found.vCardVersions.push_back(
                    xml.attributes().value(QStringLiteral("version")).toString().toStdString());
            }
            xml.skipCurrentElement();
          }
        } else {
          xml.skipCurrentElement();
        }
      }
    } else {
      xml.skipCurrentElement();
    }
  }
  // Whole division keeps the hundreds: 200 and 204 give 2, while 404 gives 4. A propstat with no
  // status stays at 0 and is dropped too.
  if (status / 100 != 2) return;
  entry.status = status;
  // Only values that were found are moved over, so a second successful propstat adds to the entry
  // without blanking what the first one set.
  if (!found.etag.empty()) entry.etag = std::move(found.etag);
  if (!found.addressData.empty()) entry.addressData = std::move(found.addressData);
  if (!found.syncToken.empty()) entry.syncToken = std::move(found.syncToken);
  entry.collection |= found.collection;
  entry.addressBook |= found.addressBook;
  for (std::string& version : found.vCardVersions)
    entry.vCardVersions.push_back(std::move(version));
}

// The entry's status comes from the response itself or from a successful propstat, whichever is
// read last; it stays 0 when neither gives one.
Entry readResponse(QXmlStreamReader& xml) {
  Entry entry;
  while (xml.readNextStartElement()) {
    if (is(xml, kDav, u"href"))
      entry.href = xml.readElementText().trimmed().toStdString();
    else if (is(xml, kDav, u"status"))
      entry.status = statusCode(xml.readElementText());
    else if (is(xml, kDav, u"propstat"))
      readPropstat(xml, entry);
    else
      xml.skipCurrentElement();
  }
  return entry;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Whether an escape "%XX" starts at.
bool startsEscape(std::string_view path, size_t at) {
  // The bound makes sure both digits exist before they are read: "%4" at the end of a path starts
  // no escape, "%41" does.
  return path[at] == '%' && at + 2 < path.size() && isHex(path[at + 1]) && isHex(path[at + 2]);
}

int hexValue(char c) {
  // Setting bit 0x20 makes a letter lower case, so "F" and "f" both give 15. The character must
  // already have passed isHex.
  return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A path with its escapes undone; a "%" that starts none stays as it is.
std::string unescaped(std::string_view path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (startsEscape(path, i)) {
      out += static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
      // With the loop's own step this passes all three characters, so what an escape yields is
      // never read again: "%2541" becomes "%41", not "A".
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

}  // namespace

const std::string_view kCollectionQuery =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>"
    "<d:resourcetype/><d:sync-token/><c:supported-address-data/>"
    "</d:prop></d:propfind>";

const std::string_view kEtagQuery =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/></d:prop></d:propfind>";

std::string syncCollectionQuery(std::string_view token) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
         escaped(token) +
         "</d:sync-token><d:sync-level>1</d:sync-level>"
         "<d:prop><d:getetag/></d:prop></d:sync-collection>";
}

std::string multigetQuery(const std::vector<std::string>& hrefs) {
  std::string query =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
      "<d:prop><d:getetag/><c:address-data/></d:prop>";
  // An href is percent-encoded but may still hold "&", which would break the XML: "/a&b.vcf" goes
  // out as "/a&amp;b.vcf".
  for (const std::string& href : hrefs) query += "<d:href>" + escaped(href) + "</d:href>";
  return query + "</c:addressbook-multiget>";
}

Status read(std::string_view text, MultiStatus& answer) {
  answer = {};
  // The reader works on the caller's bytes without copying them, so text must stay unchanged until
  // the reading is done.
  QXmlStreamReader xml(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
  if (!xml.readNextStartElement() || !is(xml, kDav, u"multistatus"))
    return Status::failure("the server's answer is not a WebDAV multi-status");
  while (xml.readNextStartElement()) {
    if (is(xml, kDav, u"response"))
      answer.entries.push_back(readResponse(xml));
    else if (is(xml, kDav, u"sync-token"))
      answer.syncToken = xml.readElementText().trimmed().toStdString();
    else
      xml.skipCurrentElement();
  }
  // An XML error ends the loops above just as a closing tag does, so a cut-off answer shows only
  // here. The entries read before the error are still in answer, and the caller must go by the
  // status.
  if (xml.hasError())
    return Status::failure("the server's answer is not well-formed XML: " +
                           xml.errorString().toStdString());
  return Status::success();
}

std::string_view pathOf(std::string_view href) {
  const size_t scheme = href.find("://");
  if (scheme == std::string_view::npos) return href;
  const size_t path = href.find('/', scheme + 3);
  return path == std::string_view::npos ? std::string_view("/") : href.substr(path);
}

std::string memberPath(std::string_view href) {
  const std::string_view path = pathOf(href);
  std::string out;
  // "/50%.vcf" becomes "/50%25.vcf", while "/a%20b.vcf" stays as it is. A second pass changes
  // nothing, since every "%" then starts an escape.
  for (size_t i = 0; i < path.size(); ++i)
    out += path[i] == '%' && !startsEscape(path, i) ? std::string_view("%25") : path.substr(i, 1);
  return out;
}

bool namesCollection(std::string_view href, std::string_view collectionPath) {
  std::string path = unescaped(pathOf(href));
  if (!path.ends_with('/')) path += '/';
  return path == unescaped(collectionPath);
}

}  // namespace vardelo::dav
