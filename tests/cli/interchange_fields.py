"""Prints the cards of each vCard or CSV file given as a JSON array of objects with the keys of
dump, one line a file, as another program reads them: vobject for vCard, the csv module for
CSV.

Usage: interchange_fields.py vcard|csv FILE...

A vCard's line break comes back as CR LF, as a card holds it. Each vCard object also has
"given" and "family" (the parts of N) and "label" when the address has one (a LABEL property
or parameter), for the caller to check. A number or e-mail goes to the field its X-VARDELO-SLOT
names; one whose type is not that of its field fails the run. A CSV record is given by the
place of its columns, the header row left out.
"""
import csv
import io
import json
import sys

KEYS = ["name", "info", "mobile", "phone1", "phone2", "fax", "email1", "email2", "web",
        "address"]
TYPES = {"mobile": "cell", "phone1": "voice", "phone2": "voice", "fax": "fax"}


def card_text(text):
    return text.replace("\n", "\r\n")


def raw_urls(text):
    """The URL of each vCard as its line holds it, unfolded by vobject, or None."""
    import vobject
    urls = []
    for line, _ in vobject.base.getLogicalLines(io.StringIO(text, newline="")):
        name, _, value, _ = vobject.base.parseLine(line)
        if name.upper() == "BEGIN":
            urls.append(None)
        elif name.upper() == "URL":
            urls[-1] = value
    return urls


def vcard_fields(component, url):
    card = dict.fromkeys(KEYS, "")
    contents = component.contents
    card["name"] = card_text(component.fn.value)
    card["given"] = card_text(component.n.value.given)
    card["family"] = card_text(component.n.value.family)
    if "note" in contents:
        card["info"] = card_text(component.note.value)
    for tel in contents.get("tel", []):
        slot = tel.params["X-VARDELO-SLOT"][0]
        if [t.lower() for t in tel.params["TYPE"]] != [TYPES[slot]]:
            sys.exit(f"the {slot} is of the types {tel.params['TYPE']}")
        card[slot] = tel.value
    for email in contents.get("email", []):
        card[email.params["X-VARDELO-SLOT"][0]] = email.value
    # A URL is a URI, taken as written: vobject reads it as a text, which a comma cuts.
    if url is not None:
        card["web"] = url
    if "adr" in contents:
        adr = component.adr
        card["address"] = card_text(adr.value.street)
        if "LABEL" in adr.params:
            card["label"] = adr.params["LABEL"][0]
        elif "label" in contents:
            card["label"] = card_text(component.label.value)
    return card


def cards_of(kind, text):
    if kind == "csv":
        records = list(csv.reader(io.StringIO(text, newline="")))
        return [dict(zip(KEYS, record)) for record in records[1:]]
    import vobject
    return [vcard_fields(c, url) for c, url in zip(vobject.readComponents(text), raw_urls(text))]


def main():
    kind = sys.argv[1]
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8-sig", newline="") as f:
            text = f.read()
        print(json.dumps(cards_of(kind, text), ensure_ascii=False))


main()
