#include "card/csv.h"

#include <algorithm>
#include <cstring>

#include "text/ansi_text.h"

namespace vardelo {

bool CsvReader::next(std::vector<std::string>& fields) {
  if (pos_ >= text_.size() || !status_.ok()) return false;
  recordLine_ = line_;
  size_t count = 0;
  for (;;) {
    if (count == fields.size()) fields.emplace_back();
    if (!readField(fields[count++])) return false;
    if (pos_ >= text_.size()) break;
    const char separator = text_[pos_++];
    if (separator == ',') continue;
    // A line break: CR LF, or a lone CR or LF.
    if (separator == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
    break;
  }
  fields.resize(count);
  return true;
}

bool CsvReader::readField(std::string& field) {
  field.clear();
  if (pos_ < text_.size() && text_[pos_] == '"') {
    const size_t startLine = line_;
    for (++pos_;;) {
      const size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {
        status_ = Status::failure("the quoted field that begins on line " +
                                  std::to_string(startLine) + " has no closing quote");
        return false;
      }
      const std::string_view piece = text_.substr(pos_, quote - pos_);
      for (size_t at = 0; at < piece.size(); ++at)
        if (piece[at] == '\n' ||
            (piece[at] == '\r' && (at + 1 == piece.size() || piece[at + 1] != '\n')))
          ++line_;
      field.append(piece);
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
        continue;
      }
      break;
    }
    if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n') {
      status_ = Status::failure("line " + std::to_string(line_) +
                                ": a quoted field is followed by \"" + std::string(1, text_[pos_]) +
                                "\" instead of a comma or the end of the line");
      return false;
    }
    return true;
  }
  size_t stop = pos_;  // a loop: find_first_of looks through the set for every byte
  while (stop < text_.size() && text_[stop] != ',' && text_[stop] != '\r' && text_[stop] != '\n')
    ++stop;
  field.append(text_.substr(pos_, stop - pos_));
  pos_ = stop;
  return true;
}

void appendCsvRecord(ByteBuffer& out, std::span<const AnsiView> ansiFields) {
  // At most three octets per character, doubled quotes included, the field's quotes and comma.
  size_t most = 2;
  for (const AnsiView field : ansiFields) most += 3 * field.size() + 3;
  char* at = out.spaceFor(most);
  for (size_t i = 0; i < ansiFields.size(); ++i) {
    const AnsiView field = ansiFields[i];
    if (i > 0) *at++ = ',';
    const bool quoted = std::any_of(field.begin(), field.end(), [](char c) {
      return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (quoted) *at++ = '"';
    for (const char c : field) {
      if (c == '"') *at++ = '"';
      const std::string_view form = utf8Of(static_cast<unsigned char>(c));
      std::memcpy(at, form.data(), form.size());
      at += form.size();
    }
    if (quoted) *at++ = '"';
  }
  *at++ = '\r';
  *at++ = '\n';
  out.used(at);
}

}  // namespace vardelo
