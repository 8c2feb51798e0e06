#pragma once

#include <span>
#include <string_view>

#include "card/card.h"
#include "card/card_writer.h"

namespace vardelo {

// The versions of vCard the tools write: 4.0 (RFC 6350), 3.0 (RFC 2426), and 2.1 for older
// phones.
enum class VCardVersion { V4, V3, V21 };

// The parameter that says which field of the card a TEL or EMAIL came from, so that a second
// phone or e-mail whose first one is empty goes back to its own field; its value is the key of
// the field (kCardKeys).
inline constexpr std::string_view kSlotParameter = "X-VARDELO-SLOT";

// Writes cards as vCards in UTF-8, one after the other, lines ended by CR LF. Each field that
// holds something becomes a property: the name gives FN and N (N with the whole name as the
// given name), which a vCard always has; the mobile, the phones and the fax give TEL of the
// types cell, voice and fax, and the e-mails EMAIL, each with the slot parameter; the web site
// URL, a URI as it is; the address an ADR with the whole address as its street (3.0: and a
// LABEL); the info NOTE.
// 3.0 and 4.0 escape "\", "," and line breaks in a text, and ";" too in a component of N and
// ADR, and fold lines at 75 octets, never inside a character. 2.1 escapes only ";" in a
// component, and writes a value that holds a line break, a character outside ASCII or that
// would make its line longer than 76 octets in quoted-printable UTF-8, with soft line breaks.
class VCardWriter : public CardWriter {
 public:
  explicit VCardWriter(VCardVersion version) : version_(version) {}
  void add(std::span<const AnsiView, kCardTextCount> texts) override;
  // The same with the vCard's UID, printable ASCII, as a server that keeps cards needs it.
  void add(std::span<const AnsiView, kCardTextCount> texts, std::string_view uid);

 private:
  VCardVersion version_;
};

}  // namespace vardelo
