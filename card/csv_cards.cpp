#include "card/csv_cards.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "card/csv.h"
#include "card/csv_columns.h"
#include "card/info_labels.h"
#include "card/input_text.h"
#include "card/vcard_text.h"
#include "text/ansi_text.h"
#include "text/ascii.h"

namespace vardelo {
namespace {

using csv::Role;
using csv::Slot;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLineBreak = "\r\n";

// The character set of 8-bit text that is not UTF-8: Windows-1256, what Arabic Windows
// writes, unless its letters beyond ASCII mostly stand inside Latin words (Windows-1252, as
// "Müller"), or, read as Windows-1256, Latin letters stand among its Arabic ones, which is
// how ISO-8859-6 reads there. Counting beats ICU's detection on the short texts of a few
// contacts, where it takes a lone Arabic name for Latin-1.
std::string guessedCharset(std::string_view text) {
  const auto isAsciiLetter = [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
  size_t inLatinWords = 0, onTheirOwn = 0, ownBytes = 0, latinInOwn = 0;
  for (size_t at = 0; at < text.size();) {
    if (!(text[at] & 0x80)) {
      ++at;
      continue;
    }
    size_t end = at, latin = 0;
    for (; end < text.size() && (text[end] & 0x80); ++end) {
      const char16_t character = unicodeOf(static_cast<unsigned char>(text[end]));
      latin += character >= 0xC0 && character < 0x250;
    }
    if ((at > 0 && isAsciiLetter(text[at - 1])) ||
        (end < text.size() && isAsciiLetter(text[end]))) {
      ++inLatinWords;
    } else {
      ++onTheirOwn;
      ownBytes += end - at;
      latinInOwn += latin;
    }
    at = end;
  }
  if (inLatinWords > onTheirOwn) return "Windows-1252";
  if (latinInOwn * 10 > ownBytes) return "ISO-8859-6";
  return "Windows-1256";
}

// Appends the UTF-8 form of text in a character set of one byte a character.
void appendFromCharset(std::string_view bytes, const char* charset, std::string& out) {
  constexpr size_t kPiece = size_t{1} << 20;  // within ICU's 32-bit lengths
  for (size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = bytes.substr(at, kPiece);
    const size_t start = out.size();
    out.resize(start + 3 * piece.size() + 1);  // a character of the BMP, and ICU's NUL
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_convert("UTF-8", charset, out.data() + start, static_cast<int32_t>(out.size() - start),
                     piece.data(), static_cast<int32_t>(piece.size()), &status);
    out.resize(start + (U_SUCCESS(status) ? static_cast<size_t>(length) : 0));
  }
}

// Appends UTF-8 text with each byte that begins no character made U+FFFD.
void appendMended(std::string_view text, std::string& out) {
  while (!text.empty()) {
    const size_t valid = validUtf8Length(text);
    out.append(text.substr(0, valid));
    text.remove_prefix(valid);
    if (text.empty()) break;
    out.append("\xEF\xBF\xBD");
    text.remove_prefix(1);
  }
}

// The text of a CSV file in UTF-8, made in scratch when the file is not; guessed gets the
// character set taken when that was a guess. A file marked as UTF-8 stays UTF-8, mended.
std::string_view utf8Text(std::string_view bytes, std::string& scratch, std::string& guessed) {
  const InputText input = inputText(bytes, scratch);
  if (!input.encoding.empty() || validUtf8Length(input.text) == input.text.size())
    return input.text;
  if (bytes.starts_with(kUtf8Mark)) {
    appendMended(input.text, scratch);
    return scratch;
  }
  guessed = guessedCharset(input.text);
  if (guessed == "Windows-1256")
    scratch = toUtf8(AnsiView::fromBytes(input.text));  // the program's own code page
  else
    appendFromCharset(input.text, guessed.c_str(), scratch);
  return scratch;
}

void appendLine(std::string& text, std::string_view line) {
  if (line.empty()) return;
  if (!text.empty()) text += kLineBreak;
  text += line;
}

// An address group's columns: its whole form, and its parts in the order they are joined.
struct AddressColumns {
  uint16_t group;
  std::optional<size_t> whole;
  std::vector<size_t> parts;
};

std::vector<AddressColumns> addressesOf(const csv::Layout& layout) {
  std::vector<AddressColumns> addresses;
  for (size_t c = 0; c < layout.columns.size(); ++c) {
    const csv::Column& column = layout.columns[c];
    if (column.role < Role::Street) continue;
    auto address = std::find_if(addresses.begin(), addresses.end(),
                                [&](const AddressColumns& a) { return a.group == column.group; });
    if (address == addresses.end())
      address = addresses.insert(addresses.end(), AddressColumns{column.group, {}, {}});
    if (column.role == Role::WholeAddress)
      address->whole = c;
    else
      address->parts.push_back(c);
  }
  for (AddressColumns& address : addresses)
    std::stable_sort(address.parts.begin(), address.parts.end(), [&](size_t a, size_t b) {
      return layout.columns[a].role < layout.columns[b].role;
    });
  return addresses;
}

// Makes a contact of each record by the layout of the header row, reusing its memory from
// one record to the next.
class ContactMaker {
 public:
  explicit ContactMaker(const csv::Layout& layout)
      : layout_(layout), values_(layout.columns.size()), addresses_(addressesOf(layout)) {}

  // Starts a record with no field read.
  void start();
  // Takes a field of the record, as CsvReader hands it.
  void take(size_t place, std::string_view field);
  // Whether the record holds no text at all, as a blank line.
  bool blank() const { return filled_ == 0; }
  // The contact of the record, which began on line; valid until the next start.
  const ReadContact& finish(size_t line);

 private:
  std::string_view value(size_t column) const { return withoutFormulaGuard(values_[column]); }
  std::string_view kindOf(const csv::Column& column) const {
    return column.kindColumn ? value(*column.kindColumn) : std::string_view();
  }
  // The name: the full name, else the parts of the name, else the organisation, the first
  // e-mail, the first number; organization_ is left empty when it became the name.
  std::string_view name();
  // Puts text into the first of the slot's fields still empty; when all are taken, onto a
  // line of the notes after the slot's label.
  void place(std::string_view text, Slot slot);
  void addLine(std::string_view label, std::string_view text);
  // A line of the notes after the name of a column.
  void addColumnLine(std::string_view column, std::string_view text);
  void addGroups(std::string_view column, std::string_view groups);
  void addAddresses();

  const csv::Layout& layout_;
  std::vector<std::string> values_;  // of the named columns, in the record read
  std::vector<AddressColumns> addresses_;
  size_t nextColumn_ = 0;  // the first named column that the record has not reached yet
  size_t filled_ = 0;      // the fields of the record up to its last one that holds text
  std::string unnamed_;    // the values of columns with no name, a line each
  ReadContact contact_;
  std::string nameParts_, notes_, extraLines_, label_, work_;
  std::string_view organization_;
};

void ContactMaker::start() {
  for (std::string& value : values_) value.clear();
  nextColumn_ = 0;
  filled_ = 0;
  unnamed_.clear();
}

void ContactMaker::take(size_t place, std::string_view field) {
  if (!field.empty()) filled_ = place + 1;
  if (place >= layout_.width) return;  // counted only, however many there are
  const std::vector<csv::Column>& columns = layout_.columns;
  while (nextColumn_ < columns.size() && columns[nextColumn_].place < place) ++nextColumn_;
  if (nextColumn_ < columns.size() && columns[nextColumn_].place == place)
    values_[nextColumn_].assign(field);
  else if (!field.empty() && !trimmed(field).empty()) {
    if (!unnamed_.empty()) unnamed_ += kLineBreak;
    vcard::appendOneLine(withoutFormulaGuard(field), ", ", unnamed_);
  }
}

std::string_view ContactMaker::name() {
  std::string_view full, organization, email, number;
  std::array<std::string_view, 3> parts;  // given, middle, family, in whatever order they come
  for (size_t c = 0; c < values_.size(); ++c) {
    const std::string_view text = value(c);
    if (text.empty()) continue;
    switch (layout_.columns[c].role) {
      case Role::FullName:
        full = text;
        break;
      case Role::GivenName:
        parts[0] = text;
        break;
      case Role::MiddleName:
        parts[1] = text;
        break;
      case Role::FamilyName:
        parts[2] = text;
        break;
      case Role::Organization:
        organization = text;
        break;
      case Role::Email:
        if (email.empty()) email = text;
        break;
      case Role::Number:
        if (number.empty()) number = text;
        break;
      default:
        break;
    }
  }
  nameParts_.clear();
  for (const std::string_view part : parts) {
    if (part.empty()) continue;
    if (!nameParts_.empty()) nameParts_ += ' ';
    nameParts_ += part;
  }
  const std::string_view person = full.empty() ? std::string_view(nameParts_) : full;
  organization_ = person.empty() ? std::string_view() : organization;
  if (!person.empty()) return person;
  if (!organization.empty()) return organization;
  return email.empty() ? number : email;
}

void ContactMaker::place(std::string_view text, Slot slot) {
  const csv::Placement& placement = csv::placementOf(slot);
  for (size_t f = 0; f < placement.count; ++f) {
    std::string& field = contact_.texts[static_cast<size_t>(placement.fields[f])];
    if (field.empty()) {
      field.assign(text);
      return;
    }
  }
  addLine(placement.label, text);
}

void ContactMaker::addLine(std::string_view label, std::string_view text) {
  if (!extraLines_.empty()) extraLines_ += kLineBreak;
  extraLines_ += label;
  vcard::appendOneLine(text, ", ", extraLines_);
}

void ContactMaker::addColumnLine(std::string_view column, std::string_view text) {
  label_.assign(column).append(": ");
  addLine(label_, text);
}

// Google's labels of a contact, without "* myContacts", which every contact of the account
// has.
void ContactMaker::addGroups(std::string_view column, std::string_view groups) {
  constexpr std::string_view kBetween = " ::: ";
  work_.clear();
  for (size_t at = 0; at <= groups.size(); at += kBetween.size()) {
    const size_t end = std::min(groups.find(kBetween, at), groups.size());
    const std::string_view group = trimmed(groups.substr(at, end - at));
    at = end;
    if (group.empty() || group == "* myContacts") continue;
    if (!work_.empty()) work_ += ", ";
    work_ += group;
  }
  if (!work_.empty()) addColumnLine(column, work_);
}

void ContactMaker::addAddresses() {
  for (const AddressColumns& address : addresses_) {
    std::string_view text = address.whole ? value(*address.whole) : std::string_view();
    if (text.empty()) {
      work_.clear();
      for (const size_t part : address.parts) {
        const std::string_view piece = value(part);
        if (piece.empty()) continue;
        if (!work_.empty()) work_ += ", ";
        work_ += piece;
      }
      text = work_;
    }
    if (!text.empty()) place(text, Slot::Address);
  }
}

// Outlook's date of none.
constexpr std::string_view kNoDate = "0/0/00";

const ReadContact& ContactMaker::finish(size_t line) {
  for (std::string& text : contact_.texts) text.clear();
  contact_.problem.clear();
  contact_.changes.clear();
  notes_.clear();
  extraLines_.clear();
  if (filled_ > layout_.width)
    contact_.problem = "line " + std::to_string(line) + " has " + std::to_string(filled_) +
                       " fields, the header row " + std::to_string(layout_.width);
  contact_.texts[static_cast<size_t>(CardText::Name)].assign(name());
  if (!organization_.empty()) addLine(info_label::kOrganization, organization_);
  for (size_t c = 0; c < values_.size(); ++c) {
    const std::string_view text = value(c);
    if (text.empty()) continue;
    const csv::Column& column = layout_.columns[c];
    switch (column.role) {
      case Role::Unknown:
        addColumnLine(column.name, text);
        break;
      case Role::JobTitle:
        addLine(info_label::kTitle, text);
        break;
      case Role::Notes:
        appendLine(notes_, text);
        break;
      case Role::Number:
      case Role::Email:
        place(text, column.slot == Slot::ByKind ? csv::slotOfKind(column.role, kindOf(column))
                                                : column.slot);
        break;
      case Role::Web:
        place(text, Slot::Web);
        break;
      case Role::Groups:
        addGroups(column.name, text);
        break;
      case Role::Birthday:
        if (text != kNoDate) addLine(info_label::kBirthday, text);
        break;
      case Role::Anniversary:
        if (text != kNoDate) addLine(info_label::kAnniversary, text);
        break;
      case Role::Nickname:
        addLine(info_label::kNickname, text);
        break;
      case Role::LabelledValue:
        addColumnLine(kindOf(column).empty() ? std::string_view(column.name) : kindOf(column),
                      text);
        break;
      default:  // the name and the address, made above and below, and what says nothing
        break;
    }
  }
  addAddresses();
  std::string& info = contact_.texts[static_cast<size_t>(CardText::Info)];
  info.assign(notes_);
  appendLine(info, extraLines_);
  appendLine(info, unnamed_);
  return contact_;
}

// The columns of Google Contacts' header that export fills, each with the text of a card it
// holds: the text itself, or, in a kind column, the kind that marks which of the card's
// fields the text is, so that reading the file back puts it there again.
struct GoogleColumn {
  std::string_view name;
  CardText text;
  bool kind = false;
};
constexpr GoogleColumn kGoogleColumns[] = {
    {"Name", CardText::Name},
    {"Given Name", CardText::Name},
    {"Notes", CardText::Info},
    {"E-mail 1 - Type", CardText::Email1, true},
    {"E-mail 1 - Value", CardText::Email1},
    {"E-mail 2 - Type", CardText::Email2, true},
    {"E-mail 2 - Value", CardText::Email2},
    {"Phone 1 - Type", CardText::Mobile, true},
    {"Phone 1 - Value", CardText::Mobile},
    {"Phone 2 - Type", CardText::Phone1, true},
    {"Phone 2 - Value", CardText::Phone1},
    {"Phone 3 - Type", CardText::Phone2, true},
    {"Phone 3 - Value", CardText::Phone2},
    {"Phone 4 - Type", CardText::Fax, true},
    {"Phone 4 - Value", CardText::Fax},
    {"Address 1 - Formatted", CardText::Address},
    {"Website 1 - Value", CardText::Web},
};

}  // namespace

CsvCardWriter::CsvCardWriter(CsvHeader header) : header_(header) {
  buffer_.append(kUtf8Mark);  // spreadsheets then read it as UTF-8, not in the local code page
  std::vector<AnsiText> names;
  if (header_ == CsvHeader::Arabic) {
    for (const std::string_view name : kCardTextShortNames) names.push_back(ansi(name));
  } else {
    for (const GoogleColumn& column : kGoogleColumns) names.push_back(ansi(column.name));
    for (const CardText text :
         {CardText::Phone1, CardText::Phone2, CardText::Email1, CardText::Email2})
      kinds_[static_cast<size_t>(text)] = ansi(kCardTextShortNames[static_cast<size_t>(text)]);
    kinds_[static_cast<size_t>(CardText::Mobile)] = ansi("Mobile");
    kinds_[static_cast<size_t>(CardText::Fax)] = ansi("Work Fax");
  }
  appendCsvRecord(buffer_, std::vector<AnsiView>(names.begin(), names.end()));
}

void CsvCardWriter::add(std::span<const AnsiView, kCardTextCount> texts) {
  if (header_ == CsvHeader::Arabic) {
    appendCsvRecord(buffer_, texts);
    return;
  }
  std::array<AnsiView, std::size(kGoogleColumns)> cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    const size_t text = static_cast<size_t>(kGoogleColumns[c].text);
    cells[c] = !kGoogleColumns[c].kind ? texts[text]
               : texts[text].empty()   ? AnsiView()
                                       : AnsiView(kinds_[text]);
  }
  appendCsvRecord(buffer_, cells);
}

namespace {

// Reads the header row of a CSV file, then hands the reader, at the record after it, and the
// columns the header names to readRecords, which reads the records and says how many are
// contacts.
template <typename ReadRecords>
ContactSource readCsv(const CsvText& text, const ReadRecords& readRecords) {
  ContactSource source;
  source.guessedCharset = text.guessedCharset();
  CsvReader reader(text.text(), text.separator());
  std::vector<std::pair<size_t, std::string>> named;
  const auto name = [&named](size_t place, std::string_view field) {
    if (const std::string_view name = trimmed(field); !name.empty())
      named.emplace_back(place, name);
  };
  while (named.empty() && reader.next(name)) {
  }
  if (!reader.status().ok()) {
    source.status = reader.status();
    return source;
  }
  if (named.empty()) {
    source.status = Status::failure("there is no header row");
    return source;
  }
  const csv::Layout layout = csv::layoutOf(named);
  if (!layout.knowsAny) {
    source.status =
        Status::failure("the header row names no column of a contact that this program knows");
    return source;
  }
  source.unusedColumns = layout.unusedColumns;
  source.repeatedColumns = layout.repeatedColumns;
  source.contacts = readRecords(reader, layout);
  if (!reader.status().ok())
    source.status = reader.status();
  else if (source.contacts == 0)
    source.status = Status::failure("no contact follows the header row");
  return source;
}

}  // namespace

CsvText::CsvText(std::string_view bytes)
    : text_(utf8Text(bytes, scratch_, guessedCharset_)), separator_(csvSeparator(text_)) {}

ContactSource readCsvContacts(std::string_view bytes,
                              const std::function<void(const ReadContact&)>& take) {
  return readCsvContacts(CsvText(bytes), take);
}

ContactSource readCsvContacts(const CsvText& text,
                              const std::function<void(const ReadContact&)>& take) {
  return readCsv(text, [&take](CsvReader& reader, const csv::Layout& layout) {
    ContactMaker maker(layout);
    const auto field = [&maker](size_t place, std::string_view text) { maker.take(place, text); };
    size_t contacts = 0;
    for (maker.start(); reader.next(field); maker.start()) {
      if (maker.blank()) continue;
      ++contacts;
      take(maker.finish(reader.line()));
    }
    return contacts;
  });
}

ContactSource checkCsvContacts(const CsvText& text,
                               const std::function<void(size_t bytes)>& recordRead) {
  return readCsv(text, [&recordRead](CsvReader& reader, const csv::Layout&) {
    bool filled = false;
    const auto field = [&filled](size_t, std::string_view text) {
      filled = filled || !text.empty();
    };
    size_t contacts = 0;
    for (size_t start = reader.position(); reader.next(field); start = reader.position()) {
      if (filled) ++contacts;
      filled = false;
      if (recordRead) recordRead(reader.position() - start);
    }
    return contacts;
  });
}

}  // namespace vardelo
