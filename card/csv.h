#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/byte_buffer.h"
#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// Reads the records of a CSV text (RFC 4180) one at a time: fields parted by commas, records
// ended by CR LF, a lone LF or a lone CR, a field in double quotes holding commas, line
// breaks and quotes (each written twice). A quote inside a field without quotes is taken as
// it is.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}
  // Puts the fields of the next record into fields, whose memory a caller reuses by passing
  // the same vector for every record. False at the end of the text, and when the text is not
  // CSV, which status() then says.
  bool next(std::vector<std::string>& fields);
  const Status& status() const { return status_; }
  // The line on which the record last read begins, counted from 1.
  size_t line() const { return recordLine_; }

 private:
  // Reads one field at pos_ into field; false, status_ a failure, when it is not CSV.
  bool readField(std::string& field);

  std::string_view text_;
  size_t pos_ = 0;
  size_t line_ = 1;
  size_t recordLine_ = 0;
  Status status_ = Status::success();
};

// Appends one record of texts in Windows-1256 as CSV in UTF-8, ended by CR LF: a field in
// quotes where it holds a comma, a quote, CR or LF, its quotes written twice and its line
// breaks left as they are.
void appendCsvRecord(ByteBuffer& out, std::span<const AnsiView> ansiFields);

}  // namespace vardelo
