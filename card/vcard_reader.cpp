#include "card/vcard_reader.h"

#include <array>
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
  constexpr std::pair<std::string_view, Property> kNames[] = {
      {"fn", Property::FullName}, {"n", Property::Name},    {"tel", Property::Number},
      {"email", Property::Email}, {"url", Property::Web},   {"adr", Property::Address},
      {"label", Property::Label}, {"note", Property::Note}, {"org", Property::Organization},
      {"title", Property::Title}};
  for (const auto& [word, property] : kNames)
    if (isWord(name, word)) return property;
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
  word = vcard::trimmed(word);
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
    name = vcard::trimmed(name);
    if (name.empty() || isWord(name, "type")) {
      // 2.1 names its types bare ("TEL;CELL;VOICE"), the later versions as TYPE lists.
      for (std::string_view item; vcard::nextListItem(value, item);) noteWord(item, params);
    } else if (isWord(name, "encoding")) {
      noteWord(value, params);
    } else if (isWord(name, "charset")) {
      params.charset = vcard::trimmed(value);
    } else if (isWord(name, "label")) {
      params.label = value;
    }
  }
  return params;
}

// The parts of a structured value that make one text, in the order given: each one unescaped,
// its list items and lines apart, and all those not empty joined by joiner.
std::string joinedParts(std::string_view value, std::initializer_list<size_t> order,
                        std::string_view joiner) {
  std::array<std::string_view, 7> parts;
  vcard::splitComponents(value, parts);
  std::string lines;
  for (const size_t part : order) lines += vcard::unescaped(parts[part], "\n") + '\n';
  return vcard::oneLine(lines, joiner);
}

// A 4.0 number may come as a tel: URI.
std::string_view withoutTelScheme(std::string_view value) {
  return vcard::startsWithWord(value, "tel:") ? value.substr(4) : value;
}

// The ten texts of one vCard, filled as its properties come; what has no field of its own
// goes to the info field on lines of its own.
class ContactBuilder {
 public:
  explicit ContactBuilder(vcard::TextDecoder& decoder) : decoder_(decoder) {}

  void add(const vcard::ContentLine& line);
  ReadContact finish();

 private:
  // The UTF-8 text of bytes of a property, still escaped; none when it cannot be read, and
  // the contact then says why.
  std::optional<std::string> text(std::string_view property, std::string_view bytes,
                                  const Params& params);
  // The address of an ADR: its label when it has one, else its parts.
  std::optional<std::string> addressOf(std::string_view property, const std::string& value,
                                       const Params& params);
  // Puts text into the first of the fields still empty; when all are taken, onto a line of
  // the info field after its label.
  void place(std::string text, std::initializer_list<CardText> fields, std::string_view label);
  void addNumber(std::string value, const Params& params);

  vcard::TextDecoder& decoder_;
  ReadContact contact_;
  std::string fullName_;
  std::string nameFromParts_;
  std::string labelAddress_;  // a 2.1 or 3.0 LABEL, the address when there is no ADR
  std::string notes_;
  std::string extraLines_;
};

std::optional<std::string> ContactBuilder::text(std::string_view property, std::string_view bytes,
                                                const Params& params) {
  vcard::DecodedText decoded = decoder_.toUtf8(bytes, params.charset);
  if (decoded.problem.empty()) return std::move(decoded.text);
  if (contact_.problem.empty())
    contact_.problem = std::string(property) + ": " + std::string(decoded.problem);
  return std::nullopt;
}

std::optional<std::string> ContactBuilder::addressOf(std::string_view property,
                                                     const std::string& value,
                                                     const Params& params) {
  // post office box; extended; street; locality; region; postal code; country
  if (params.label.empty()) return joinedParts(value, {0, 1, 2, 3, 4, 5, 6}, ", ");
  const std::optional<std::string> label =
      text(property, vcard::withoutCaretEscapes(params.label), params);
  if (!label) return std::nullopt;
  return vcard::withLineBreaks(vcard::unescaped(*label));
}

void ContactBuilder::place(std::string text, std::initializer_list<CardText> fields,
                           std::string_view label) {
  if (text.empty()) return;
  for (const CardText field : fields) {
    std::string& slot = contact_.texts[static_cast<size_t>(field)];
    if (slot.empty()) {
      slot = std::move(text);
      return;
    }
  }
  appendLine(extraLines_, std::string(label) + vcard::oneLine(text, ", "));
}

void ContactBuilder::addNumber(std::string value, const Params& params) {
  if (params.cell)
    place(std::move(value), {CardText::Mobile}, "جوال: ");
  else if (params.fax)
    place(std::move(value), {CardText::Fax}, "فاكس: ");
  else
    place(std::move(value), {CardText::Phone1, CardText::Phone2}, "هاتف: ");
}

void ContactBuilder::add(const vcard::ContentLine& line) {
  const std::optional<Property> property = propertyNamed(line.name);
  if (!property) return;
  const Params params = readParams(line.params);
  const std::string bytes =
      params.quotedPrintable ? vcard::decodeQuotedPrintable(line.value) : std::string(line.value);
  const std::optional<std::string> value = text(line.name, bytes, params);
  if (!value) return;
  const auto single = [&] { return vcard::oneLine(vcard::unescaped(*value), " "); };
  switch (*property) {
    case Property::FullName:
      if (fullName_.empty()) fullName_ = single();
      break;
    case Property::Name:
      // family; given; additional; prefixes; suffixes: said as given then family.
      if (nameFromParts_.empty()) nameFromParts_ = joinedParts(*value, {1, 0}, " ");
      break;
    case Property::Number:
      addNumber(vcard::oneLine(withoutTelScheme(vcard::unescaped(*value)), " "), params);
      break;
    case Property::Email:
      place(single(), {CardText::Email1, CardText::Email2}, "بريد: ");
      break;
    case Property::Web:
      place(single(), {CardText::Web}, "موقع: ");
      break;
    case Property::Address:
      if (std::optional<std::string> address = addressOf(line.name, *value, params))
        place(std::move(*address), {CardText::Address}, "عنوان: ");
      break;
    case Property::Label:
      if (labelAddress_.empty()) labelAddress_ = vcard::withLineBreaks(vcard::unescaped(*value));
      break;
    case Property::Note:
      appendLine(notes_, vcard::withLineBreaks(vcard::unescaped(*value)));
      break;
    case Property::Organization:
      place(joinedParts(*value, {0, 1, 2, 3, 4, 5, 6}, ", "), {}, "مؤسسة: ");
      break;
    case Property::Title:
      place(single(), {}, "وظيفة: ");
      break;
  }
}

ReadContact ContactBuilder::finish() {
  auto& texts = contact_.texts;
  texts[size_t(CardText::Name)] = fullName_.empty() ? nameFromParts_ : fullName_;
  std::string& address = texts[size_t(CardText::Address)];
  if (address.empty()) address = labelAddress_;
  // The notes come first; the lines that had no field of their own follow them.
  std::string& info = texts[size_t(CardText::Info)];
  info = std::move(notes_);
  appendLine(info, extraLines_);
  if (contact_.problem.empty() && texts[size_t(CardText::Name)].empty())
    contact_.problem = "no name";
  return std::move(contact_);
}

bool hasWord(std::string_view value, std::string_view word) {
  return isWord(vcard::trimmed(value), word);
}

}  // namespace

std::vector<ReadContact> readVCards(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  vcard::LineReader lines(bytes);
  vcard::TextDecoder decoder;
  std::vector<ReadContact> contacts;
  std::optional<ContactBuilder> contact;
  for (std::string_view text; lines.next(text);) {
    const std::optional<vcard::ContentLine> line = vcard::splitContentLine(text);
    if (!line) continue;
    if (isWord(line->name, "begin") && hasWord(line->value, "vcard")) {
      // A vCard that never ended gives what it had.
      if (contact) contacts.push_back(contact->finish());
      contact.emplace(decoder);
      lines.keepFoldSpace(false);
    } else if (isWord(line->name, "end") && hasWord(line->value, "vcard")) {
      if (contact) contacts.push_back(contact->finish());
      contact.reset();
    } else if (contact && isWord(line->name, "version")) {
      lines.keepFoldSpace(hasWord(line->value, "2.1"));
    } else if (contact) {
      contact->add(*line);
    }
  }
  if (contact) contacts.push_back(contact->finish());
  return contacts;
}

}  // namespace vardelo
