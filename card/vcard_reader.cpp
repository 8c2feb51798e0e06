#include "card/vcard_reader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include "card/vcard_syntax.h"
#include "card/vcard_text.h"

namespace vardelo {
namespace {

using vcard::isWord;

constexpr std::string_view kLineBreak = "\r\n";

// The properties that give a text of the card.
enum class Property {
  FullName,
  Name,
  Number,
  Email,
  Web,
  Address,
  Label,
  Note,
  Organization,
  Title
};

std::optional<Property> propertyNamed(std::string_view name) {
  // Looked for among those of its length: every line of a file asks.
  constexpr std::pair<std::string_view, Property> kNames[] = {
      {"n", Property::Name},     {"fn", Property::FullName}, {"tel", Property::Number},
      {"url", Property::Web},    {"adr", Property::Address}, {"org", Property::Organization},
      {"note", Property::Note},  {"email", Property::Email}, {"label", Property::Label},
      {"title", Property::Title}};
  for (const auto& [word, property] : kNames) {
    if (word.size() > name.size()) break;
    if (isWord(name, word)) return property;
  }
  return std::nullopt;
}

// Adds line to the end of text, on a line of its own; an empty line adds nothing.
void appendLine(std::string& text, std::string_view line) {
  if (line.empty()) return;
  if (!text.empty()) text += kLineBreak;
  text += line;
}

// What the parameters of a property say about its value and the kind of number it is.
struct Params {
  bool quotedPrintable = false;
  bool cell = false;
  bool fax = false;
  std::string_view charset;
  std::string_view label;  // 4.0's LABEL of ADR, the address as written, still encoded
};

// Marks what one word of a type list or an encoding says.
void noteWord(std::string_view word, Params& params) {
  word = trimmed(word);
  if (isWord(word, "cell") || isWord(word, "mobile"))
    params.cell = true;
  else if (isWord(word, "fax"))
    params.fax = true;
  else if (isWord(word, "quoted-printable"))
    params.quotedPrintable = true;
}

Params readParams(std::string_view list) {
  Params params;
  std::string_view name;
  std::string_view value;
  while (vcard::nextParam(list, name, value)) {
    name = trimmed(name);
    if (name.empty() || isWord(name, "type")) {
      // 2.1 names its types bare ("TEL;CELL;VOICE"), the later versions as TYPE lists.
      for (std::string_view item; vcard::nextListItem(value, item);) noteWord(item, params);
    } else if (isWord(name, "encoding")) {
      noteWord(value, params);
    } else if (isWord(name, "charset")) {
      params.charset = trimmed(value);
    } else if (isWord(name, "label")) {
      params.label = value;
    }
  }
  return params;
}

// Appends to out the parts of a structured value that make one text, in the order given:
// each one unescaped, its list items and lines apart, and all those not empty joined by
// joiner. lines is scratch space for the work.
void appendJoinedParts(std::string_view value, std::initializer_list<size_t> order,
                       std::string_view joiner, std::string& lines, std::string& out) {
  std::array<std::string_view, 7> parts;
  vcard::splitComponents(value, parts);
  lines.clear();
  for (const size_t part : order) {
    vcard::appendUnescaped(parts[part], "\n", lines);
    lines += '\n';
  }
  vcard::appendOneLine(lines, joiner, out);
}

// A 4.0 number may come as a tel: URI.
std::string_view withoutTelScheme(std::string_view value) {
  return vcard::startsWithWord(value, "tel:") ? value.substr(4) : value;
}

// The ten texts of one vCard, filled as its properties come; what has no field of its own
// goes to the info field on lines of its own. One builder reads every vCard of a file, and
// the memory of its texts is reused from one vCard to the next.
class ContactBuilder {
 public:
  explicit ContactBuilder(vcard::TextDecoder& decoder) : decoder_(decoder) {}

  // Starts a contact with nothing read.
  void start();
  void add(const vcard::ContentLine& line);
  // The contact, valid until the next start.
  const ReadContact& finish();

 private:
  // The UTF-8 text of bytes of a property, still escaped, as a view of bytes or of scratch;
  // none when it cannot be read, and the contact then says why.
  std::optional<std::string_view> text(std::string_view property, std::string_view bytes,
                                       const Params& params, std::string& scratch);
  // The value unescaped on one line: the value itself when it is plain, else made in work_.
  std::string_view singleLine(std::string_view value);
  // Puts the address of an ADR into work_: its label when it has one, else its parts; false
  // when it cannot be read.
  bool readAddress(std::string_view property, std::string_view value, const Params& params);
  // Puts text into the first of the fields still empty; when all are taken, onto a line of
  // the info field after its label.
  void place(std::string_view text, std::initializer_list<CardText> fields, std::string_view label);
  void addNumber(std::string_view value, const Params& params);

  vcard::TextDecoder& decoder_;
  ReadContact contact_;
  std::string fullName_;
  std::string nameFromParts_;
  std::string labelAddress_;  // a 2.1 or 3.0 LABEL, the address when there is no ADR
  std::string notes_;
  std::string extraLines_;
  // Scratch space for the steps from a value's bytes to its text.
  std::string decoded_, converted_, unescaped_, work_, label_, carets_;
};

void ContactBuilder::start() {
  for (std::string& text : contact_.texts) text.clear();
  contact_.problem.clear();
  for (std::string* text : {&fullName_, &nameFromParts_, &labelAddress_, &notes_, &extraLines_})
    text->clear();
}

std::optional<std::string_view> ContactBuilder::text(std::string_view property,
                                                     std::string_view bytes, const Params& params,
                                                     std::string& scratch) {
  const vcard::DecodedText decoded = decoder_.toUtf8(bytes, params.charset, scratch);
  if (decoded.problem.empty()) return decoded.text;
  if (contact_.problem.empty())
    contact_.problem = std::string(property) + ": " + std::string(decoded.problem);
  return std::nullopt;
}

std::string_view ContactBuilder::singleLine(std::string_view value) {
  if (vcard::isPlain(value)) return value;
  unescaped_.clear();
  vcard::appendUnescaped(value, ",", unescaped_);
  work_.clear();
  vcard::appendOneLine(unescaped_, " ", work_);
  return work_;
}

bool ContactBuilder::readAddress(std::string_view property, std::string_view value,
                                 const Params& params) {
  work_.clear();
  // post office box; extended; street; locality; region; postal code; country
  if (params.label.empty()) {
    appendJoinedParts(value, {0, 1, 2, 3, 4, 5, 6}, ", ", unescaped_, work_);
    return true;
  }
  const std::string_view withoutCarets = vcard::withoutCaretEscapes(params.label, carets_);
  const std::optional<std::string_view> label = text(property, withoutCarets, params, label_);
  if (!label) return false;
  unescaped_.clear();
  vcard::appendUnescaped(*label, ",", unescaped_);
  vcard::appendWithLineBreaks(unescaped_, work_);
  return true;
}

void ContactBuilder::place(std::string_view text, std::initializer_list<CardText> fields,
                           std::string_view label) {
  if (text.empty()) return;
  for (const CardText field : fields) {
    std::string& slot = contact_.texts[static_cast<size_t>(field)];
    if (slot.empty()) {
      slot.assign(text);
      return;
    }
  }
  if (!extraLines_.empty()) extraLines_ += kLineBreak;
  extraLines_ += label;
  vcard::appendOneLine(text, ", ", extraLines_);
}

void ContactBuilder::addNumber(std::string_view value, const Params& params) {
  if (params.cell)
    place(value, {CardText::Mobile}, "جوال: ");
  else if (params.fax)
    place(value, {CardText::Fax}, "فاكس: ");
  else
    place(value, {CardText::Phone1, CardText::Phone2}, "هاتف: ");
}

void ContactBuilder::add(const vcard::ContentLine& line) {
  const std::optional<Property> property = propertyNamed(line.name);
  if (!property) return;
  const Params params = readParams(line.params);
  std::string_view bytes = line.value;
  if (params.quotedPrintable) {
    vcard::decodeQuotedPrintable(line.value, decoded_);
    bytes = decoded_;
  }
  const std::optional<std::string_view> value = text(line.name, bytes, params, converted_);
  if (!value) return;
  // A multi-line text unescaped, its line breaks as the card keeps them, in work_.
  const auto withLineBreaks = [&] {
    unescaped_.clear();
    vcard::appendUnescaped(*value, ",", unescaped_);
    work_.clear();
    vcard::appendWithLineBreaks(unescaped_, work_);
    return std::string_view(work_);
  };
  switch (*property) {
    case Property::FullName:
      if (fullName_.empty()) fullName_.assign(singleLine(*value));
      break;
    case Property::Name:
      // family; given; additional; prefixes; suffixes: said as given then family.
      if (nameFromParts_.empty())
        appendJoinedParts(*value, {1, 0}, " ", unescaped_, nameFromParts_);
      break;
    case Property::Number:
      addNumber(trimmed(withoutTelScheme(singleLine(*value))), params);
      break;
    case Property::Email:
      place(singleLine(*value), {CardText::Email1, CardText::Email2}, "بريد: ");
      break;
    case Property::Web:
      place(singleLine(*value), {CardText::Web}, "موقع: ");
      break;
    case Property::Address:
      if (readAddress(line.name, *value, params)) place(work_, {CardText::Address}, "عنوان: ");
      break;
    case Property::Label:
      if (labelAddress_.empty()) labelAddress_.assign(withLineBreaks());
      break;
    case Property::Note:
      appendLine(notes_, withLineBreaks());
      break;
    case Property::Organization:
      work_.clear();
      appendJoinedParts(*value, {0, 1, 2, 3, 4, 5, 6}, ", ", unescaped_, work_);
      place(work_, {}, "مؤسسة: ");
      break;
    case Property::Title:
      place(singleLine(*value), {}, "وظيفة: ");
      break;
  }
}

const ReadContact& ContactBuilder::finish() {
  auto& texts = contact_.texts;
  texts[size_t(CardText::Name)].assign(fullName_.empty() ? nameFromParts_ : fullName_);
  std::string& address = texts[size_t(CardText::Address)];
  if (address.empty()) address.assign(labelAddress_);
  // The notes come first; the lines that had no field of their own follow them.
  std::string& info = texts[size_t(CardText::Info)];
  info.assign(notes_);
  appendLine(info, extraLines_);
  if (contact_.problem.empty() && texts[size_t(CardText::Name)].empty())
    contact_.problem = "no name";
  return contact_;
}

bool hasWord(std::string_view value, std::string_view word) { return isWord(trimmed(value), word); }

}  // namespace

ContactSource readVCards(std::string_view bytes,
                         const std::function<void(const ReadContact&)>& take) {
  ContactSource source;
  const auto give = [&](const ReadContact& contact) {
    ++source.contacts;
    take(contact);
  };
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  vcard::LineReader lines(bytes);
  vcard::TextDecoder decoder;
  ContactBuilder contact(decoder);
  bool open = false;
  for (std::string_view text; lines.next(text);) {
    const std::optional<vcard::ContentLine> line = vcard::splitContentLine(text);
    if (!line) continue;
    if (isWord(line->name, "begin") && hasWord(line->value, "vcard")) {
      // A vCard that never ended gives what it had.
      if (open) give(contact.finish());
      contact.start();
      open = true;
      lines.keepFoldSpace(false);
    } else if (isWord(line->name, "end") && hasWord(line->value, "vcard")) {
      if (open) give(contact.finish());
      open = false;
    } else if (open && isWord(line->name, "version")) {
      lines.keepFoldSpace(hasWord(line->value, "2.1"));
    } else if (open) {
      contact.add(*line);
    }
  }
  if (open) give(contact.finish());
  if (source.contacts == 0) source.status = Status::failure("it holds no vCard");
  return source;
}

std::vector<ReadContact> readVCards(std::string_view bytes) {
  std::vector<ReadContact> contacts;
  readVCards(bytes, [&contacts](const ReadContact& contact) { contacts.push_back(contact); });
  return contacts;
}

namespace {

// Where the first vCard that begins on the line after an END line stands, from the first
// whole line after from on; npos when none does.
size_t nextCleanBegin(std::string_view bytes, size_t from) {
  size_t lineStart = bytes.find('\n', from);
  bool afterEnd = false;
  while (lineStart != std::string_view::npos && ++lineStart < bytes.size()) {
    const std::string_view rest = bytes.substr(lineStart);
    if (afterEnd && vcard::startsWithWord(rest, "begin:vcard")) return lineStart;
    const std::string_view line = rest.substr(0, rest.find('\n'));
    // Only blanks may follow the END: one before it would make the line a continuation.
    afterEnd = isWord(line.substr(0, line.find_last_not_of(" \t\r") + 1), "end:vcard");
    lineStart = bytes.find('\n', lineStart);
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> vCardRuns(std::string_view bytes, size_t pieces) {
  // Below this, a run costs more to start than it saves.
  constexpr size_t kLeastRun = 1 << 20;
  pieces = std::max<size_t>(1, std::min(pieces, bytes.size() / kLeastRun));
  std::vector<std::string_view> runs;
  size_t start = 0;
  for (size_t piece = 1; piece < pieces; ++piece) {
    const size_t cut = nextCleanBegin(bytes, std::max(start, bytes.size() / pieces * piece));
    if (cut == std::string_view::npos) break;
    runs.push_back(bytes.substr(start, cut - start));
    start = cut;
  }
  runs.push_back(bytes.substr(start));
  return runs;
}

}  // namespace vardelo
