/*
 * Splits CSV text into records and fields, works out which separator it uses, and writes records
 * with a guard against formulas. next calls readField in a loop; readField leaves pos_ on a
 * separator, a line break or the end of the text, and next steps over it. The first failure stays
 * in status_ and ends the reading. Writing and reading back both ask runsAsFormula about the
 * guard, so a change to its answer affects both.
 */
#include "card/csv.h"

#include <algorithm>
#include <cstring>

#include "text/ansi_text.h"

namespace vardelo {

// Fields are handed over as they are parsed, so a record that turns out to be broken may have
// given some of them to take before false comes back.
bool CsvReader::next(const std::function<void(size_t place, std::string_view field)>& take) {
  if (pos_ >= text_.size() || !status_.ok()) return false;
  recordLine_ = line_;
  for (size_t place = 0;; ++place) {
    std::string_view field;
    if (!readField(field)) return false;
    take(place, field);
    if (pos_ >= text_.size()) break;
    const char after = text_[pos_++];
    // After a separator the loop runs once more even at the end of the text, so "a," gives "a" and
    // an empty field.
    if (after == separator_) continue;
    // A line break: CR LF, or a lone CR or LF.
    if (after == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
    break;
  }
  return true;
}

bool CsvReader::readField(std::string_view& field) {
  if (pos_ < text_.size() && text_[pos_] == '"') {
    const size_t startLine = line_;
    unquoted_.clear();
    bool doubled = false;  // whether the field holds a doubled quote, and so lives in unquoted_
    size_t start = ++pos_;
    for (;;) {
      const size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {
        status_ = Status::failure("the quoted field that begins on line " +
                                  std::to_string(startLine) + " has no closing quote");
        return false;
      }
      const std::string_view piece = text_.substr(pos_, quote - pos_);
      // CR LF counts once, at its LF; a CR that ends the piece counts by itself, since a quote
      // follows it.
      for (size_t at = 0; at < piece.size(); ++at)
        if (piece[at] == '\n' ||
            (piece[at] == '\r' && (at + 1 == piece.size() || piece[at + 1] != '\n')))
          ++line_;
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        // Of each doubled quote one is kept: "a""b" first adds a and a quote here, then b once the
        // closing quote is found.
        unquoted_.append(piece).push_back('"');
        doubled = true;
        ++pos_;
        continue;
      }
      if (doubled) {
        unquoted_.append(piece);
        // This view is into unquoted_, which the next quoted field clears.
        field = unquoted_;
      } else {
        field = text_.substr(start, quote - start);
      }
      break;
    }
    if (pos_ < text_.size() && text_[pos_] != separator_ && text_[pos_] != '\r' &&
        text_[pos_] != '\n') {
      status_ = Status::failure("line " + std::to_string(line_) +
                                ": a quoted field is followed by \"" + std::string(1, text_[pos_]) +
                                "\" instead of a separator or the end of the line");
      return false;
    }
    return true;
  }
  size_t stop = pos_;  // a loop: find_first_of looks through the set for every byte
  while (stop < text_.size() && text_[stop] != separator_ && text_[stop] != '\r' &&
         text_[stop] != '\n')
    ++stop;
  field = text_.substr(pos_, stop - pos_);
  pos_ = stop;
  return true;
}

char csvSeparator(std::string_view text) {
  char best = ',';
  size_t most = 1;
  // For "a;b;c" the comma finds 1 field and the semicolon 3, so the semicolon wins; on a tie the
  // earlier candidate stays.
  for (const char separator : {',', ';', '\t'}) {
    CsvReader reader(text, separator);
    size_t fields = 0;
    bool blank = true;
    const auto count = [&](size_t place, std::string_view field) {
      fields = place + 1;
      blank = blank && field.empty();
    };
    do {
      fields = 0;
      blank = true;
    } while (reader.next(count) && fields == 1 && blank);  // past blank lines
    // A wrong separator can fail outright: read with a comma, "a";"b" has a semicolon after a
    // closing quote.
    if (reader.status().ok() && fields > most) {
      best = separator;
      most = fields;
    }
  }
  return best;
}

namespace {

// Whether what follows a leading "+" or "-" is a phone number: digits, with blanks,
// parentheses, dashes and dots among them.
bool isPhoneNumber(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         text.find_first_not_of("0123456789 ()-.") == std::string_view::npos;
}

}  // namespace

bool runsAsFormula(std::string_view text) {
  const size_t start = text.find_first_not_of('\'');
  if (start == std::string_view::npos) return false;
  const std::string_view rest = text.substr(start);
  switch (rest.front()) {
    case '=':
    case '@':
      return true;
    case '+':
    case '-':
      // "+49 (30) 12" passes as a number, while "-1+2" and a lone "+" count as formulas.
      return !isPhoneNumber(rest.substr(1));
    default:
      return false;
  }
}

void appendCsvRecord(ByteBuffer& out, std::span<const AnsiView> ansiFields) {
  // At most three octets per character, doubled quotes included, the field's guard, quotes
  // and separator.
  size_t most = 2;
  for (const AnsiView field : ansiFields) most += 3 * field.size() + 4;
  // The writes below go through a bare pointer unchecked, so anything added to a record must also
  // be counted in most.
  char* at = out.spaceFor(most);
  for (size_t i = 0; i < ansiFields.size(); ++i) {
    const AnsiView field = ansiFields[i];
    if (i > 0) *at++ = ',';
    const bool quoted = std::any_of(field.begin(), field.end(), [](char c) {
      return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (quoted) *at++ = '"';
    // The guard goes inside the quotes, so that it reads back as part of the field.
    if (runsAsFormula(field.bytes())) *at++ = '\'';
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

std::string_view withoutFormulaGuard(std::string_view field) {
  // Only a guard is taken off: '=1 becomes =1, while 'abc keeps its apostrophe.
  if (field.starts_with('\'') && runsAsFormula(field.substr(1))) field.remove_prefix(1);
  return field;
}

}  // namespace vardelo
