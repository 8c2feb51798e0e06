#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "card/codec.h"
#include "card/field_split.h"
#include "text/ansi_text.h"

namespace vardelo {

// The texts of a card in the order of the card window: the name, then the fields of the
// body in the order a card file keeps them.
enum class CardText : size_t {
  Name,
  Info,
  Mobile,
  Phone1,
  Phone2,
  Fax,
  Email1,
  Email2,
  Web,
  Address
};
inline constexpr size_t kCardTextCount = 10;
// The keys that name a card's texts in the files the tools read and write (JSON, CSV), in
// the order above.
inline constexpr std::array<std::string_view, kCardTextCount> kCardKeys = {
    "name", "info", "mobile", "phone1", "phone2", "fax", "email1", "email2", "web", "address"};
// The most characters each text of a card holds, in the order above, as the card window
// takes them: a line break counts two (CR LF).
inline constexpr std::array<size_t, kCardTextCount> kCardTextLimits = {50, 500, 30,  30,  30,
                                                                       30, 100, 100, 100, 100};
// Whether a text of a card holds lines, as the general information and the address do.
constexpr bool holdsLines(CardText which) {
  return which == CardText::Info || which == CardText::Address;
}
// The same texts as a person reads them, in short: the columns of a CSV export, and the
// labels under which an import keeps a text too long for its field.
inline constexpr std::array<std::string_view, kCardTextCount> kCardTextShortNames = {
    "الاسم",  "معلومات عامة", "الجوال",   "الهاتف 1", "الهاتف 2",
    "الفاكس", "البريد 1",     "البريد 2", "الموقع",   "العنوان"};
// The most cards a card file may hold: the card window keeps their places in 16 bits.
inline constexpr size_t kMostCards = 32767;

// Why a card may not be stored: read back, it would be lost, or come back other than it was.
enum class Refusal {
  BlankName,       // empty or only blanks: it could be neither found by its name nor told
                   // from no card at all
  HoldsSeparator,  // "¶" in a field of the body: read back, the field would be cut in two,
                   // every later field would move on by one and the last would be lost
  LooksEncoded,    // a text in the codec's wrapper, which reading the file would decode
  NameTaken,       // another card has that very name: only the later one could be shown
  FileFull,        // the card file holds kMostCards already
};

// A refusal and the text of the card at fault.
struct CardRefusal {
  Refusal why;
  CardText text = CardText::Name;
  friend bool operator==(const CardRefusal&, const CardRefusal&) = default;
};

// A card as a card file holds it: the title and the body, each encoded, or left plain where
// the codec refused it.
struct StoredCard {
  AnsiText title;
  AnsiText body;
};

// One card as the user sees it: the name and the nine fields of its body, plain, in
// Windows-1256.
struct Card {
  std::array<AnsiText, kCardTextCount> texts;

  AnsiText& operator[](CardText which) { return texts[static_cast<size_t>(which)]; }
  const AnsiText& operator[](CardText which) const { return texts[static_cast<size_t>(which)]; }
  const AnsiText& name() const { return texts[0]; }
  std::span<const AnsiText, kBodyFieldCount> bodyFields() const {
    return std::span<const AnsiText, kCardTextCount>(texts).subspan<1>();
  }

  // The plain body: every field followed by the body separator.
  AnsiText body() const { return joinBody(bodyFields()); }
  // The nine fields from the first nine slots of the fifteen-pass split of a plain body.
  void setBody(AnsiView plainBody);

  StoredCard encoded(const CodecKey& key) const;
  // The card of a plain name and a plain body.
  static Card fromPlain(AnsiText name, AnsiView plainBody);
  // The card of a stored title and body, each decoded when it is wrapped, else as stored.
  static Card decoded(const CodecKey& key, AnsiView title, AnsiView body);

  // Why the card may not be stored, as far as that depends on no other card: a blank name,
  // then the first text holding the body separator or standing in the codec's wrapper.
  std::optional<CardRefusal> refusal() const;
  // The same for one of its texts.
  static bool isBlankName(AnsiView name);
  static std::optional<Refusal> refusalOf(CardText which, AnsiView text);

  friend bool operator==(const Card&, const Card&) = default;
};

}  // namespace vardelo
