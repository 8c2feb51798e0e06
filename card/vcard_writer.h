#pragma once

#include <span>
#include <string_view>

#include "card/card.h"
#include "card/card_writer.h"

namespace vardelo {

// The versions of vCard the tools write: 4.0 (RFC 6350), 3.0 (RFC 2426), and 2.1 for older
// phones.
enum class VCardVersion { V4, V3, V21 };

// Writes cards as vCards in UTF-8, one after the other: lines ended by CR LF and folded at 75
// octets, never inside a character; each field that holds something becomes a property,
// escaped as the version says. The name gives FN and N (N with the whole name as the given
// name), which a vCard always has; the mobile, the phones and the fax give TEL of the types
// cell, voice and fax; the e-mails EMAIL; the web site URL; the address an ADR with the
// address as its street and its label (3.0: a LABEL of its own); the info NOTE.
class VCardWriter : public CardWriter {
 public:
  explicit VCardWriter(VCardVersion version) : version_(version) {}
  void add(std::span<const AnsiView, kCardTextCount> texts) override;

 private:
  VCardVersion version_;
};

}  // namespace vardelo
