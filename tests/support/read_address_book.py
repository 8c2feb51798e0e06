"""Prints every vCard of a CardDAV address book as another program reads it: each is listed
(PROPFIND, depth 1), fetched (GET) and read by Python's vobject.

Usage: read_address_book.py ADDRESS_BOOK_URL USER, with the password on the first line of
standard input.

Each card is a block of lines, in the order of their paths, ended by an empty line. A line is
a property's name and its values, separated by tabs, each value with its backslashes, tabs,
line feeds and carriage returns written \\\\, \\t, \\n and \\r:

    href                        the card's path on the server
    version, uid, fn, note      the first such property's value
    url                         the first URL as its line holds it: vobject reads a URL as a
                                text, which a comma cuts
    tel, email                  one line each: its TYPE parameters, then its value
    adr                         the seven parts of the first address
"""
import base64
import io
import sys
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ElementTree

import vobject

LIST_ITEMS = (b'<?xml version="1.0" encoding="utf-8"?>'
              b'<propfind xmlns="DAV:"><prop><resourcetype/></prop></propfind>')


class AddressBook:
    def __init__(self, url, user, password):
        self.url = url
        credentials = f"{user}:{password}".encode("utf-8")
        self.authorization = "Basic " + base64.b64encode(credentials).decode("ascii")
        # No proxy of the environment stands between a test and its own server.
        self.opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))

    def fetch(self, method, target, body=None, headers=None):
        request = urllib.request.Request(
            urllib.parse.urljoin(self.url, target), data=body, method=method,
            headers={"Authorization": self.authorization, **(headers or {})})
        with self.opener.open(request, timeout=30) as reply:
            return reply.read()

    def item_paths(self):
        listing = ElementTree.fromstring(self.fetch(
            "PROPFIND", self.url, LIST_ITEMS,
            {"Depth": "1", "Content-Type": "application/xml; charset=utf-8"}))
        return sorted(response.findtext("{DAV:}href")
                      for response in listing.iter("{DAV:}response")
                      if response.find(".//{DAV:}resourcetype/{DAV:}collection") is None)


def raw_value(text, name):
    """The value of the first property of that name as its line holds it, unfolded."""
    for line, _ in vobject.base.getLogicalLines(io.StringIO(text, newline="")):
        property_name, _, value, _ = vobject.base.parseLine(line)
        if property_name.upper() == name:
            return value
    return None


def card_lines(path, text):
    card = vobject.readOne(text)
    contents = card.contents
    lines = [["href", path]]
    lines += [[name, contents[name][0].value] for name in ("version", "uid", "fn")
              if name in contents]
    for name in ("tel", "email"):
        lines += [[name, *line.params.get("TYPE", []), line.value]
                  for line in contents.get(name, [])]
    url = raw_value(text, "URL")
    if url is not None:
        lines.append(["url", url])
    if "adr" in contents:
        adr = card.adr.value
        parts = (adr.box, adr.extended, adr.street, adr.city, adr.region, adr.code, adr.country)
        lines.append(["adr", *(p if isinstance(p, str) else ",".join(p) for p in parts)])
    if "note" in contents:
        lines.append(["note", card.note.value])
    return lines


def escaped(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
            .replace("\r", "\\r"))


def main():
    url, user = sys.argv[1:3]
    password = sys.stdin.buffer.readline().decode("utf-8").rstrip("\n")
    book = AddressBook(url, user, password)
    out = []
    for path in book.item_paths():
        text = book.fetch("GET", path).decode("utf-8")
        out += ["\t".join(escaped(value) for value in line) + "\n"
                for line in card_lines(path, text)]
        out.append("\n")
    sys.stdout.buffer.write("".join(out).encode("utf-8"))


main()
