#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "card/card.h"
#include "card/card_writer.h"
#include "card/contact.h"

namespace vardelo {

// The header rows a CSV export may begin with.
enum class CsvHeader {
  Arabic,  // the fields as a person reads them
  Google,  // Google Contacts' columns, which most address books take
};

// Writes cards as CSV (RFC 4180) in UTF-8 for spreadsheets and address books: a byte order
// mark, a header row, then one record per card, each ended by CR LF. Reading it back gives
// the very cards, with either header.
class CsvCardWriter : public CardWriter {
 public:
  explicit CsvCardWriter(CsvHeader header = CsvHeader::Arabic);
  void add(std::span<const AnsiView, kCardTextCount> texts) override;

 private:
  CsvHeader header_;
  std::array<AnsiText, kCardTextCount> kinds_;  // the kinds Google's header gives the texts
};

// The text of a CSV file in UTF-8, and its separator. The file may be UTF-8, with or without
// a byte order mark, UTF-16 with one, or 8-bit text in another character set, which is then
// guessed; its fields parted by commas, semicolons or tabs. Made once for the readings of
// one file.
class CsvText {
 public:
  explicit CsvText(std::string_view bytes);
  CsvText(const CsvText&) = delete;  // text_ may look into scratch_
  CsvText& operator=(const CsvText&) = delete;
  std::string_view text() const { return text_; }
  // The character set taken when that was a guess; empty otherwise.
  const std::string& guessedCharset() const { return guessedCharset_; }
  char separator() const { return separator_; }

 private:
  std::string scratch_, guessedCharset_;
  std::string_view text_;
  char separator_;
};

// Reads the contacts of a CSV file, each handed to take as it is read and valid only during
// the call. The columns are found by the names of the header row, in any order: the keys of
// kCardKeys (letter case and blanks around them not counted), the names CSV export writes,
// and those of the exports of Google Contacts, Outlook and Thunderbird. The values of columns
// that no field of a card takes go into the notes, one line each. A line with no text is no
// contact; a record with text beyond the fields of the header row is one with a problem. The
// source fails when the file is not CSV, its header row names no column this program knows,
// or no contact follows it; contacts handed on then count for nothing.
ContactSource readCsvContacts(std::string_view bytes,
                              const std::function<void(const ReadContact&)>& take);
ContactSource readCsvContacts(const CsvText& text,
                              const std::function<void(const ReadContact&)>& take);
// What readCsvContacts of the same text gives, without making its contacts: whether it reads
// as CSV, how many contacts it holds, what its header names. recordRead is told the bytes of
// each record as it is passed.
ContactSource checkCsvContacts(const CsvText& text,
                               const std::function<void(size_t bytes)>& recordRead = {});

}  // namespace vardelo
