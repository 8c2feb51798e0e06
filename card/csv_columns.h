#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card/card.h"

namespace vardelo::csv {

// What a column of a header row brings to a contact.
enum class Role : uint8_t {
  Unknown,  // a column this program does not know: a line "<column>: <value>" of the notes
  Ignored,  // says nothing a card keeps: the type of an e-mail ("SMTP"), Outlook's "Priority"
  FullName,
  GivenName,
  MiddleName,
  FamilyName,
  Organization,  // a line of the notes, or the name when nothing else gives one
  JobTitle,      // a line of the notes
  Notes,
  Number,  // a phone number, in the fields of its slot
  Email,
  Web,
  Groups,         // Google's labels of a contact, the one every contact has left out
  Birthday,       // a line of the notes, unless it is Outlook's "0/0/00", no date
  Anniversary,    // the same
  Nickname,       // a line of the notes
  LabelledValue,  // a line of the notes after its kind (Google's "Relation 1 - Value")
  // The parts of an address, in the order they are joined in when it has no whole form.
  Street,
  Extended,
  PostOfficeBox,
  City,
  Region,
  PostalCode,
  Country,
  WholeAddress,  // the address as written, which its parts only stand for
};

// The fields a number, an e-mail, a web page or an address may take, in order, and how the
// notes label it when they are full.
enum class Slot : uint8_t {
  ByKind,  // a number or an e-mail whose kind column of the same record says
  Mobile,
  Phone,
  SecondPhone,  // a phone that takes the second field first
  Fax,
  Email,
  SecondEmail,
  Web,
  Address,
};

struct Placement {
  std::array<CardText, 2> fields;
  size_t count;  // how many of fields it may take
  std::string_view label;
};
const Placement& placementOf(Slot slot);

// The slot that the kind of a number or an e-mail gives it: Google's "Mobile", "Work Fax",
// or the name of one of a card's fields, which Google export writes as a custom kind.
Slot slotOfKind(Role role, std::string_view kind);

// A named column of a header row and what it brings.
struct Column {
  size_t place = 0;  // in the header row, from 0
  std::string name;  // without the blanks around it
  Role role = Role::Unknown;
  Slot slot = Slot::ByKind;
  uint16_t group = 0;  // the parts of an address of one group make one address
  // The column, as a place in Layout::columns, whose value in the same record is the kind of
  // this one's: Google's "Phone 1 - Type" for "Phone 1 - Value".
  std::optional<size_t> kindColumn;
};

// What the header row of a CSV file says of the fields of its records.
struct Layout {
  std::vector<Column> columns;  // the named ones, in order
  size_t width = 0;             // the fields up to the last named one
  bool knowsAny = false;        // whether any column is one this program knows
  std::vector<std::string> unusedColumns;
  std::vector<std::string> repeatedColumns;
};

// The layout of a header row from its named columns, each with its place and its name.
Layout layoutOf(const std::vector<std::pair<size_t, std::string>>& named);

}  // namespace vardelo::csv
