#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card/card.h"
#include "card/card_writer.h"
#include "card/contact.h"
#include "system/status.h"

namespace vardelo {

// Writes cards as CSV (RFC 4180) in UTF-8: a header row of kCardKeys, then one record per card,
// each ended by CR LF.
class CsvCardWriter : public CardWriter {
 public:
  CsvCardWriter();
  void add(std::span<const AnsiView, kCardTextCount> texts) override;
};

// The contacts of a CSV text whose first record names its columns.
struct CsvContacts {
  std::vector<ReadContact> contacts;
  // The names of the columns that are no key of a card, whose values are left out.
  std::vector<std::string> ignoredColumns;
  Status status = Status::success();  // a failure when the text gave no contact at all
};

// Reads the contacts of a CSV text in UTF-8: the columns are found by the keys of kCardKeys
// in the header row, letter case and blanks around them not counted, in any order. A blank
// line is no contact; a record with more fields than the header is one with a problem.
CsvContacts readCsvContacts(std::string_view text);

}  // namespace vardelo
