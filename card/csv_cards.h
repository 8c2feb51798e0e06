#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card/card.h"
#include "card/card_writer.h"
#include "card/contact.h"
#include "system/status.h"

namespace vardelo {

// The header rows a CSV export may begin with.
enum class CsvHeader {
  Arabic,  // the fields as a person reads them
  Google,  // Google Contacts' columns, which most address books take
};

// Writes cards as CSV (RFC 4180) in UTF-8: a header row, then one record per card, each
// ended by CR LF.
class CsvCardWriter : public CardWriter {
 public:
  explicit CsvCardWriter(CsvHeader header = CsvHeader::Arabic);
  void add(std::span<const AnsiView, kCardTextCount> texts) override;
};

// Reads the contacts of a CSV text in UTF-8, each handed to take as it is read and valid
// only during the call: the columns are found by the keys of kCardKeys in the header row,
// letter case and blanks around them not counted, in any order. A blank line is no contact;
// a record with more fields than the header is one with a problem. The source fails when the
// text is not CSV or has no header row, and then the contacts handed on count for nothing.
ContactSource readCsvContacts(std::string_view text,
                              const std::function<void(const ReadContact&)>& take);

}  // namespace vardelo
