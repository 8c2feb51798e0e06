#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "system/byte_buffer.h"
#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// Reads the records of a CSV text (RFC 4180) one at a time: fields parted by a separator
// (a comma, or what a spreadsheet of another country writes instead), records ended by CR LF,
// a lone LF or a lone CR, a field in double quotes holding separators, line breaks and quotes
// (each written twice). A quote inside a field without quotes is taken as it is.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text, char separator = ',')
      : text_(text), separator_(separator) {}
  // Hands each field of the next record to take, with its place in the record from 0; the
  // field is valid only during the call, so that a record of any size needs the memory of
  // its longest field only. False at the end of the text, and when the text is not CSV,
  // which status() then says.
  bool next(const std::function<void(size_t place, std::string_view field)>& take);
  const Status& status() const { return status_; }
  // The line on which the record last read begins, counted from 1.
  size_t line() const { return recordLine_; }
  // Where in the text the next record begins.
  size_t position() const { return pos_; }

 private:
  // Reads one field at pos_; false, status_ a failure, when it is not CSV.
  bool readField(std::string_view& field);

  std::string_view text_;
  char separator_;
  size_t pos_ = 0;
  size_t line_ = 1;
  size_t recordLine_ = 0;
  std::string unquoted_;  // a quoted field with its doubled quotes made single
  Status status_ = Status::success();
};

// The separator of a CSV text: a comma, a semicolon or a tab, whichever parts its first
// record into the most fields; a comma when none parts it.
char csvSeparator(std::string_view text);

// Whether a spreadsheet would run a cell of this text as a formula: it begins with "=" or
// "@", or with "+" or "-" that no phone number follows; quotes in front of such a text count
// as part of it, so that taking one quote off a guarded cell gives the text back whole.
bool runsAsFormula(std::string_view text);

// Appends one record of texts in Windows-1256 as CSV in UTF-8, ended by CR LF: a field in
// quotes where it holds a comma, a quote, CR or LF, its quotes written twice and its line
// breaks left as they are; a field that would run as a formula guarded by a leading "'".
void appendCsvRecord(ByteBuffer& out, std::span<const AnsiView> ansiFields);

// A field as it was before appendCsvRecord guarded it; any other field as it is.
std::string_view withoutFormulaGuard(std::string_view field);

}  // namespace vardelo
