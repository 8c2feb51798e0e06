"""Prints the cards of a vCard or CSV file as a JSON array of objects with the keys of dump,
as another program reads them: vobject for vCard, the csv module for CSV.

Usage: interchange_fields.py vcard|csv FILE

A vCard's line break comes back as CR LF, as a card holds it. Each vCard object also has
"given" and "family" (the parts of N) and "label" (the label of ADR), for the caller to check.
"""
import csv
import io
import json
import sys

KEYS = ["name", "info", "mobile", "phone1", "phone2", "fax", "email1", "email2", "web",
        "address"]


def card_text(text):
    return text.replace("\n", "\r\n")


def unescaped_parameter(value):
    # RFC 6868, which vobject leaves as it is.
    out, i = "", 0
    while i < len(value):
        pair = value[i:i + 2]
        if pair in ("^n", "^'", "^^"):
            out += {"^n": "\n", "^'": '"', "^^": "^"}[pair]
            i += 2
        else:
            out += value[i]
            i += 1
    return out


def vcard_fields(component):
    card = dict.fromkeys(KEYS, "")
    contents = component.contents
    card["name"] = card_text(component.fn.value)
    card["given"] = card_text(component.n.value.given)
    card["family"] = card_text(component.n.value.family)
    if "note" in contents:
        card["info"] = card_text(component.note.value)
    slots = {"cell": ["mobile"], "voice": ["phone1", "phone2"], "fax": ["fax"]}
    for tel in contents.get("tel", []):
        card[slots[tel.params["TYPE"][0].lower()].pop(0)] = tel.value
    for key, email in zip(["email1", "email2"], contents.get("email", []), strict=False):
        card[key] = email.value
    if "url" in contents:
        card["web"] = component.url.value
    if "adr" in contents:
        adr = component.adr
        card["address"] = card_text(adr.value.street)
        label = adr.params["LABEL"][0] if "LABEL" in adr.params else component.label.value
        card["label"] = card_text(unescaped_parameter(label) if "LABEL" in adr.params else label)
    return card


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if kind == "csv":
        cards = list(csv.DictReader(io.StringIO(text, newline="")))
    else:
        import vobject
        cards = [vcard_fields(c) for c in vobject.readComponents(text)]
    json.dump(cards, sys.stdout, ensure_ascii=False)


main()
