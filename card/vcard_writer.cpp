#include "card/vcard_writer.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/byte_forms.h"

namespace vardelo {
namespace {

// The octets a line may hold before the fold that goes on with the next: its CR LF in 3.0 and
// 4.0, where the next line begins with a space; a quoted-printable line's "=", which makes it
// the 76 octets that 2.1 allows.
constexpr size_t kLineOctets = 75;
constexpr size_t kLine21Octets = 76;

// How the bytes of a value are written, each kind escaping what would end the value or change
// its meaning, and no more.
enum class Escaping {
  Text,                      // 3.0 and 4.0 text: "\\", "," and line breaks
  Component,                 // a component of N or ADR in 3.0 and 4.0: ";" as well
  Uri,                       // a URI as it is; a line break, which no URI holds, as %0D%0A
  Plain,                     // 2.1 as it is
  PlainComponent,            // a component in 2.1: ";" alone
  QuotedPrintable,           // 2.1 in quoted-printable UTF-8
  QuotedPrintableComponent,  // the same, ";" escaped as well
};
constexpr size_t kEscapings = 7;

bool isComponent(Escaping escaping) {
  return escaping == Escaping::Component || escaping == Escaping::PlainComponent ||
         escaping == Escaping::QuotedPrintableComponent;
}

bool isQuotedPrintable(Escaping escaping) {
  return escaping == Escaping::QuotedPrintable || escaping == Escaping::QuotedPrintableComponent;
}

// Where a long line goes on with the next.
enum class Folding {
  Space,      // 3.0 and 4.0: CR LF and a space, which reading takes away
  SoftBreak,  // quoted-printable: "=" and CR LF
  None,       // 2.1 outside quoted-printable, whose folds keep their blank: its lines are short
};

// Each byte of the code page as it stands in a value: its UTF-8 form, escaped; nine bytes at
// most, three quoted-printable octets.
using Form = ByteForm<12>;
using Forms = ByteForms<12>;

std::string quotedPrintable(std::string_view bytes) {
  std::string encoded;
  for (const char c : bytes) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet >= ' ' && octet < 0x7F && octet != '=') {
      encoded += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "=%02X", octet);
      encoded += escape;
    }
  }
  return encoded;
}

Forms formsOf(Escaping escaping) {
  Forms forms{};
  for (int b = 0; b < 256; ++b) {
    std::string form(utf8Of(static_cast<unsigned char>(b)));
    const bool lineBreak = b == '\r' || b == '\n';
    if (b == ';' && isComponent(escaping)) form = "\\;";
    switch (escaping) {
      case Escaping::Text:
      case Escaping::Component:
        if (b == '\\' || b == ',') form = {'\\', static_cast<char>(b)};
        if (lineBreak) form = "\\n";
        break;
      case Escaping::Uri:
        if (lineBreak) form = "%0D%0A";
        break;
      case Escaping::QuotedPrintable:
      case Escaping::QuotedPrintableComponent:
        form = lineBreak ? "=0D=0A" : quotedPrintable(form);
        break;
      case Escaping::Plain:
      case Escaping::PlainComponent:
        break;  // a line break makes the value quoted-printable
    }
    forms[static_cast<size_t>(b)] = byteForm<12>(form);
  }
  return forms;
}

const Forms& formsFor(Escaping escaping) {
  static const std::array<Forms, kEscapings> tables = [] {
    std::array<Forms, kEscapings> made;
    for (size_t e = 0; e < kEscapings; ++e) made[e] = formsOf(static_cast<Escaping>(e));
    return made;
  }();
  return tables[static_cast<size_t>(escaping)];
}

// Writes content lines into space large enough for all of them, folding them as they grow.
class ContentLines {
 public:
  explicit ContentLines(char* at) : at_(at) {}
  char* end() const { return at_; }

  // Starts a line that folds so when it grows long.
  void start(Folding folding) { folding_ = folding; }

  // Bytes that need no escaping: names, parameters, separators.
  void plain(std::string_view ascii) {
    if (ascii.empty()) return;  // an empty view may have no data for memcpy
    if (column_ + ascii.size() <= kLineOctets) {
      std::memcpy(at_, ascii.data(), ascii.size());
      at_ += ascii.size();
      column_ += ascii.size();
      return;
    }
    for (const char c : ascii) put(byteForm<12>(std::string_view(&c, 1)));
  }

  // A text of the code page, escaped. A line break, CR LF as the card keeps it or a lone CR
  // or LF, is one escaped line break. Quoted-printable ends with no bare blank, which a
  // reader could take for padding.
  void value(AnsiView ansi, Escaping escaping) {
    const Forms& forms = formsFor(escaping);
    const bool blankAtEnd = isQuotedPrintable(escaping) && !ansi.empty() && ansi.back() == ' ';
    const size_t end = ansi.size() - (blankAtEnd ? 1 : 0);
    for (size_t i = 0; i < end; ++i) {
      if (ansi[i] == '\n' && i > 0 && ansi[i - 1] == '\r') continue;
      put(forms[static_cast<unsigned char>(ansi[i])]);
    }
    if (blankAtEnd) put(kEncodedBlank);
  }

  void endLine() {
    std::memcpy(at_, "\r\n", 2);
    at_ += 2;
    column_ = 0;
  }

 private:
  // The bytes of one character or escape, which a fold never cuts: the fold before them when
  // they would pass the end of the line. A quoted-printable line goes on with no bare blank,
  // which a reader could take for a fold.
  void put(const Form& form) {
    if (folding_ != Folding::None && column_ + form.size > kLineOctets) {
      const bool space = folding_ == Folding::Space;
      std::memcpy(at_, space ? "\r\n " : "=\r\n", 3);
      at_ += 3;
      column_ = space ? 1 : 0;
      if (!space && form.size == 1 && form.bytes[0] == ' ') return put(kEncodedBlank);
    }
    std::memcpy(at_, form.bytes, sizeof form.bytes);  // a fixed size: one store
    at_ += form.size;
    column_ += form.size;
  }

  static constexpr Form kEncodedBlank = {{'=', '2', '0'}, 3};

  char* at_;
  size_t column_ = 0;
  Folding folding_ = Folding::Space;
};

// What a value is, which says how it is escaped.
enum class Value { Text, Uri, Component };

// A 2.1 value goes in quoted-printable when it holds a line break or anything but printable
// ASCII, or when its line would pass 76 octets, which 2.1 cannot fold without adding a blank.
bool needsQuotedPrintable(size_t lineOctets, AnsiView value, Escaping plain) {
  const Forms& forms = formsFor(plain);
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte >= 0x7F) return true;
    lineOctets += forms[byte].size;
  }
  return lineOctets > kLine21Octets;
}

// Writes properties in the way of one version.
class PropertyWriter {
 public:
  PropertyWriter(ContentLines& lines, VCardVersion version) : lines_(lines), version_(version) {}

  // A property of a name and parameters (head) and a value; a component goes between the
  // separators of the components before and after it.
  void write(std::string_view head, AnsiView value, Value kind, std::string_view before = {},
             std::string_view after = {}) {
    Escaping escaping = kind == Value::Component ? Escaping::Component
                        : kind == Value::Uri     ? Escaping::Uri
                                                 : Escaping::Text;
    Folding folding = Folding::Space;
    bool encoded = false;
    if (version_ == VCardVersion::V21) {
      const bool component = kind == Value::Component;
      const Escaping plain = component ? Escaping::PlainComponent : Escaping::Plain;
      const size_t around = head.size() + 1 + before.size() + after.size();
      encoded = needsQuotedPrintable(around, value, plain);
      escaping = !encoded    ? plain
                 : component ? Escaping::QuotedPrintableComponent
                             : Escaping::QuotedPrintable;
      folding = encoded ? Folding::SoftBreak : Folding::None;
    }
    lines_.start(folding);
    lines_.plain(head);
    if (encoded) lines_.plain(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE");
    lines_.plain(":");
    lines_.plain(before);
    lines_.value(value, escaping);
    lines_.plain(after);
    lines_.endLine();
  }

  // The same, only when the value holds something.
  void writeIfAny(std::string_view head, AnsiView value, Value kind) {
    if (!value.empty()) write(head, value, kind);
  }

 private:
  ContentLines& lines_;
  VCardVersion version_;
};

// The TEL or EMAIL head of a field: its name, its type as the version writes it, and the
// field it came from.
std::string slotHead(std::string_view name, std::string_view type, CardText field) {
  std::string head(name);
  if (!type.empty()) head.append(";").append(type);
  return head.append(";")
      .append(kSlotParameter)
      .append("=")
      .append(kCardKeys[static_cast<size_t>(field)]);
}

// The heads of the TEL and EMAIL of each version, made once.
struct SlotHeads {
  std::string mobile, phone1, phone2, fax, email1, email2;
};

SlotHeads slotHeadsOf(VCardVersion version) {
  // 4.0 writes its types in lower case, 3.0 in upper case, 2.1 bare.
  const auto type = [version](std::string_view lower, std::string_view upper) {
    return version == VCardVersion::V4   ? "TYPE=" + std::string(lower)
           : version == VCardVersion::V3 ? "TYPE=" + std::string(upper)
                                         : std::string(upper);
  };
  return {slotHead("TEL", type("cell", "CELL"), CardText::Mobile),
          slotHead("TEL", type("voice", "VOICE"), CardText::Phone1),
          slotHead("TEL", type("voice", "VOICE"), CardText::Phone2),
          slotHead("TEL", type("fax", "FAX"), CardText::Fax),
          slotHead("EMAIL", "", CardText::Email1),
          slotHead("EMAIL", "", CardText::Email2)};
}

const SlotHeads& slotHeadsFor(VCardVersion version) {
  static const std::array<SlotHeads, 3> heads = {
      slotHeadsOf(VCardVersion::V4), slotHeadsOf(VCardVersion::V3), slotHeadsOf(VCardVersion::V21)};
  return heads[static_cast<size_t>(version)];
}

}  // namespace

void VCardWriter::add(std::span<const AnsiView, kCardTextCount> texts) { add(texts, {}); }

void VCardWriter::add(std::span<const AnsiView, kCardTextCount> texts, std::string_view uid) {
  const auto text = [&](CardText which) { return texts[static_cast<size_t>(which)]; };
  const AnsiView name = text(CardText::Name);
  const AnsiView address = text(CardText::Address);
  // Space for the whole card at once: at most nine octets per character (quoted-printable
  // UTF-8) and its share of the folds, the name and the address written twice, and the names
  // and parameters.
  const size_t perByte = version_ == VCardVersion::V21 ? 10 : 4;
  size_t most = 512 + 2 * uid.size() + perByte * (name.size() + address.size());
  for (const AnsiView t : texts) most += perByte * t.size();
  ContentLines lines(buffer_.spaceFor(most));
  PropertyWriter properties(lines, version_);
  const SlotHeads& slots = slotHeadsFor(version_);

  lines.plain("BEGIN:VCARD");
  lines.endLine();
  lines.plain(version_ == VCardVersion::V4   ? "VERSION:4.0"
              : version_ == VCardVersion::V3 ? "VERSION:3.0"
                                             : "VERSION:2.1");
  lines.endLine();
  if (!uid.empty()) {
    lines.plain("UID:");
    lines.plain(uid);
    lines.endLine();
  }
  properties.write("FN", name, Value::Text);
  // The card holds one name, in the order it is said, which for an Arabic name begins with
  // the given name ("أحمد بن علي"): taken whole for the family name, it would be sorted and
  // shown by its first word as the surname. Whole in the given name, readers show it as it is.
  properties.write("N", name, Value::Component, ";", ";;;");
  properties.writeIfAny(slots.mobile, text(CardText::Mobile), Value::Text);
  properties.writeIfAny(slots.phone1, text(CardText::Phone1), Value::Text);
  properties.writeIfAny(slots.phone2, text(CardText::Phone2), Value::Text);
  properties.writeIfAny(slots.fax, text(CardText::Fax), Value::Text);
  properties.writeIfAny(slots.email1, text(CardText::Email1), Value::Text);
  properties.writeIfAny(slots.email2, text(CardText::Email2), Value::Text);
  properties.writeIfAny("URL", text(CardText::Web), Value::Uri);
  if (!address.empty()) {
    // The whole address in the street, its lines kept: the card does not know its parts.
    properties.write("ADR", address, Value::Component, ";;", ";;;;");
    if (version_ == VCardVersion::V3) properties.write("LABEL", address, Value::Text);
  }
  properties.writeIfAny("NOTE", text(CardText::Info), Value::Text);
  lines.plain("END:VCARD");
  lines.endLine();
  buffer_.used(lines.end());
}

}  // namespace vardelo
