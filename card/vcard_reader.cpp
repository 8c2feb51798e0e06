#include "card/vcard_reader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include "card/info_labels.h"
#include "card/input_text.h"
#include "card/vcard_syntax.h"
#include "card/vcard_text.h"

namespace vardelo {
namespace {

using vcard::isWord;

constexpr std::string_view kLineBreak = "\r\n";

// What a property gives the card.
enum class Property {
  FullName,
  Name,
  Number,
  Email,
  Web,
  Address,
  Label,
  Note,
  Organization,  // a name when there is none, and a line of the info
  Nickname,      // the same, a list
  Categories,    // a list on a line of the info
  Line,          // a text on a line of the info
  ItemLabel,     // Apple's X-ABLabel: the label of the property of the same group
};

struct KnownProperty {
  std::string_view name;
  Property property;
  std::string_view label = {};  // of its line of the info
};

constexpr std::string_view kChat = "مراسلة فورية: ";
constexpr std::string_view kRelated = "صلة: ";

// By the length of their names: every line of a file asks, and looks only among those of
// its length.
constexpr KnownProperty kProperties[] = {
    {"n", Property::Name},
    {"fn", Property::FullName},
    {"tel", Property::Number},
    {"url", Property::Web},
    {"adr", Property::Address},
    {"org", Property::Organization, info_label::kOrganization},
    {"note", Property::Note},
    {"bday", Property::Line, info_label::kBirthday},
    {"role", Property::Line, "دور: "},
    {"impp", Property::Line, kChat},
    {"email", Property::Email},
    {"label", Property::Label},
    {"title", Property::Line, info_label::kTitle},
    {"x-aim", Property::Line, kChat},
    {"x-icq", Property::Line, kChat},
    {"x-msn", Property::Line, kChat},
    {"related", Property::Line, kRelated},
    {"x-skype", Property::Line, kChat},
    {"x-yahoo", Property::Line, kChat},
    {"nickname", Property::Nickname, info_label::kNickname},
    {"x-abdate", Property::Line, "تاريخ: "},
    {"x-jabber", Property::Line, kChat},
    {"x-ablabel", Property::ItemLabel},
    {"categories", Property::Categories, "فئات: "},
    {"anniversary", Property::Line, info_label::kAnniversary},
    {"x-anniversary", Property::Line, info_label::kAnniversary},
    {"x-abrelatednames", Property::Line, kRelated},
};

const KnownProperty* propertyNamed(std::string_view name) {
  for (const KnownProperty& known : kProperties) {
    if (known.name.size() > name.size()) break;
    if (isWord(name, known.name)) return &known;
  }
  return nullptr;
}

std::string upperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

std::string_view firstLine(std::string_view text) {
  const auto end =
      std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
  return trimmed(text.substr(0, static_cast<size_t>(end - text.begin())));
}

// Whether a value has no escape and no list in it: it reads as it is written.
bool hasNoEscapes(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) { return c == '\\' || c == ','; });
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
  std::optional<CardText> slot;  // X-VARDELO-SLOT: the field Vardelo wrote it from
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

std::optional<CardText> fieldKeyed(std::string_view key) {
  for (size_t field = 0; field < kCardTextCount; ++field)
    if (isWord(key, kCardKeys[field])) return static_cast<CardText>(field);
  return std::nullopt;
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
    } else if (isWord(name, "x-vardelo-slot")) {
      params.slot = fieldKeyed(trimmed(value));
    }
  }
  return params;
}

// Appends to out the parts of a structured value that make one text, in the order given:
// each one unescaped, its list items and lines apart, and all those not empty joined by
// joiner. lines is scratch space for the work.
void appendJoinedParts(std::string_view value, std::initializer_list<size_t> order,
                       std::string_view joiner, vcard::Escapes escapes, std::string& lines,
                       std::string& out) {
  std::array<std::string_view, 7> parts;
  vcard::splitComponents(value, parts);
  lines.clear();
  for (const size_t part : order) {
    vcard::appendUnescaped(parts[part], "\n", lines, escapes);
    lines += '\n';
  }
  vcard::appendOneLine(lines, joiner, out);
}

// A 4.0 number may come as a tel: URI.
std::string_view withoutTelScheme(std::string_view value) {
  return vcard::startsWithWord(value, "tel:") ? value.substr(4) : value;
}

// The text of an Apple label: its own ones come as "_$!<Other>!$_".
std::string_view appleLabelText(std::string_view label) {
  constexpr std::string_view kOpen = "_$!<";
  constexpr std::string_view kClose = ">!$_";
  if (label.size() >= kOpen.size() + kClose.size() && label.starts_with(kOpen) &&
      label.ends_with(kClose))
    return label.substr(kOpen.size(), label.size() - kOpen.size() - kClose.size());
  return label;
}

// Where a contact's name comes from, in the order they are taken: the first that has one.
enum class NameSource { FullName, Parts, Organization, Nickname, Email, Number, Other };
constexpr size_t kNameSources = 7;

// The ten texts of one vCard, filled as its properties come; what has no field of its own
// goes to the info field on lines of its own. One builder reads every vCard of a file, and
// the memory of its texts is reused from one vCard to the next.
class ContactBuilder {
 public:
  explicit ContactBuilder(vcard::TextDecoder& decoder) : decoder_(decoder) {}

  // Starts a contact with nothing read.
  void start();
  // How the values of the vCard are escaped, by its version; a new vCard reads as 3.0 until
  // its VERSION says otherwise.
  void readEscapes(vcard::Escapes escapes) { escapes_ = escapes; }
  void add(const vcard::ContentLine& line);
  // The UTF-8 text of a line's value, still escaped, valid until the next line is read.
  vcard::DecodedText decoded(const vcard::ContentLine& line);
  // The name and numbers of the contact's agent, on a line of the info; mended when its
  // AGENT value could not be read wholly.
  void addAgent(const ReadContact& agent, bool mended);
  // An agent that is no vCard (a URI), on a line of the info.
  void addAgentText(std::string_view text, bool mended);
  // The contact, valid until the next start.
  const ReadContact& finish();

 private:
  struct NameCandidate {
    std::string text;
    std::string mendedProperty;  // the property it came from, when its text was mended
  };
  // A line of the info whose label the X-ABLabel of its group takes the place of.
  struct GroupLine {
    std::string group;
    size_t labelAt = 0;
    size_t labelSize = 0;
  };
  // The line being read.
  struct Current {
    std::string_view group;
    std::string_view property;
    bool mended = false;
  };

  vcard::DecodedText decoded(const vcard::ContentLine& line, const Params& params);
  // The value unescaped: itself when it has no escapes, else made in unescaped_.
  std::string_view unescaped(std::string_view value);
  // A one-line value unescaped, without the white space around it: the value itself when it
  // is plain, else made in work_. A line break in it comes as CR LF, for the fitting of the
  // contact to a card to make a blank and report.
  std::string_view singleLine(std::string_view value);
  // A multi-line text unescaped, its line breaks as the card keeps them, in work_.
  std::string_view withLineBreaks(std::string_view value);
  void addNote(std::string_view value);
  // The items of a list value joined by ", ", in work_.
  std::string_view listLine(std::string_view value);
  // Puts the address of an ADR into work_: its LABEL when it agrees with its parts or it has
  // none, else its parts.
  void readAddress(std::string_view value, const Params& params);
  // Notes that the current line's text, when it had to be mended, went into field.
  void noteMended(CardText field);
  void offerName(NameSource source, std::string_view text);
  // The first line of text, as the name of a contact that has no other.
  void offerOther(std::string_view text);
  // Puts text into field when that is still empty.
  bool fill(CardText field, std::string_view text);
  // Puts text into the first of the fields still empty; when all are taken, onto a line of
  // the info field after its label.
  void place(std::string_view text, std::initializer_list<CardText> fields, std::string_view label);
  void addLine(std::string_view label, std::string_view text);
  void addNumber(std::string_view value, const Params& params);
  void addEmail(std::string_view value, const Params& params);
  // The lines of the info with the labels of their groups.
  void labelGroupLines();

  vcard::TextDecoder& decoder_;
  ReadContact contact_;
  Current current_;
  std::array<NameCandidate, kNameSources> names_;
  std::string labelAddress_;  // a 2.1 or 3.0 LABEL: the address when it agrees with the ADR
  bool labelMended_ = false;
  vcard::Escapes escapes_ = vcard::Escapes::Backslash;
  std::string notes_;
  std::string extraLines_;
  std::vector<GroupLine> groupLines_;
  std::vector<std::pair<std::string, std::string>> itemLabels_;  // by group
  // Scratch space for the steps from a value's bytes to its text.
  std::string decoded_, converted_, unescaped_, work_, label_, carets_;
};

void ContactBuilder::start() {
  for (std::string& text : contact_.texts) text.clear();
  contact_.changes.clear();
  for (NameCandidate& name : names_) {
    name.text.clear();
    name.mendedProperty.clear();
  }
  for (std::string* text : {&labelAddress_, &notes_, &extraLines_}) text->clear();
  labelMended_ = false;
  groupLines_.clear();
  itemLabels_.clear();
}

vcard::DecodedText ContactBuilder::decoded(const vcard::ContentLine& line, const Params& params) {
  std::string_view bytes = line.value;
  if (params.quotedPrintable) {
    vcard::decodeQuotedPrintable(line.value, decoded_);
    bytes = decoded_;
  }
  const vcard::DecodedText text = decoder_.toUtf8(bytes, params.charset, converted_);
  current_ = {line.group, line.name, text.mended};
  return text;
}

vcard::DecodedText ContactBuilder::decoded(const vcard::ContentLine& line) {
  return decoded(line, readParams(line.params));
}

std::string_view ContactBuilder::unescaped(std::string_view value) {
  if (escapes_ == vcard::Escapes::Semicolon ? value.find('\\') == std::string_view::npos
                                            : hasNoEscapes(value))
    return value;
  unescaped_.clear();
  vcard::appendUnescaped(value, ",", unescaped_, escapes_);
  return unescaped_;
}

std::string_view ContactBuilder::singleLine(std::string_view value) {
  return vcard::isPlain(value) ? value : withLineBreaks(value);
}

std::string_view ContactBuilder::withLineBreaks(std::string_view value) {
  work_.clear();
  vcard::appendWithLineBreaks(unescaped(value), work_);
  return work_;
}

void ContactBuilder::addNote(std::string_view value) {
  // Written straight into the notes: a note may be most of a large contact.
  const size_t before = notes_.size();
  if (before > 0) notes_ += kLineBreak;
  const size_t start = notes_.size();
  vcard::appendWithLineBreaks(unescaped(value), notes_);
  if (notes_.size() == start) {
    notes_.resize(before);
    return;
  }
  noteMended(CardText::Info);
  offerOther(std::string_view(notes_).substr(start));
}

std::string_view ContactBuilder::listLine(std::string_view value) {
  unescaped_.clear();
  vcard::appendUnescaped(value, ", ", unescaped_);
  work_.clear();
  vcard::appendOneLine(unescaped_, " ", work_);
  return work_;
}

void ContactBuilder::readAddress(std::string_view value, const Params& params) {
  work_.clear();
  vcard::appendAddress(value, escapes_, unescaped_, work_);
  if (params.label.empty()) return;
  const std::string_view withoutCarets = vcard::withoutCaretEscapes(params.label, carets_);
  const vcard::DecodedText label = decoder_.toUtf8(withoutCarets, params.charset, label_);
  unescaped_.clear();
  vcard::appendUnescaped(label.text, ",", unescaped_);
  if (!work_.empty() && !vcard::sameWords(unescaped_, work_)) return;
  current_.mended = current_.mended || label.mended;
  work_.clear();
  vcard::appendWithLineBreaks(unescaped_, work_);
}

void ContactBuilder::noteMended(CardText field) {
  if (!current_.mended) return;
  const ContactChange change{ContactChangeKind::Undecodable, field, upperAscii(current_.property)};
  if (std::ranges::find(contact_.changes, change) == contact_.changes.end())
    contact_.changes.push_back(change);
}

void ContactBuilder::offerOther(std::string_view text) {
  if (names_[static_cast<size_t>(NameSource::Other)].text.empty())
    offerName(NameSource::Other, firstLine(text));
}

void ContactBuilder::offerName(NameSource source, std::string_view text) {
  NameCandidate& name = names_[static_cast<size_t>(source)];
  if (!name.text.empty() || text.empty()) return;
  name.text.assign(text);
  if (current_.mended) name.mendedProperty = upperAscii(current_.property);
}

bool ContactBuilder::fill(CardText field, std::string_view text) {
  std::string& slot = contact_.texts[static_cast<size_t>(field)];
  if (!slot.empty()) return false;
  slot.assign(text);
  noteMended(field);
  offerOther(text);
  return true;
}

void ContactBuilder::place(std::string_view text, std::initializer_list<CardText> fields,
                           std::string_view label) {
  if (text.empty()) return;
  for (const CardText field : fields)
    if (fill(field, text)) return;
  addLine(label, text);
}

void ContactBuilder::addLine(std::string_view label, std::string_view text) {
  if (text.empty()) return;
  if (!extraLines_.empty()) extraLines_ += kLineBreak;
  if (!current_.group.empty())
    groupLines_.push_back({std::string(current_.group), extraLines_.size(), label.size()});
  extraLines_ += label;
  vcard::appendOneLine(text, ", ", extraLines_);
  noteMended(CardText::Info);
  offerOther(text);
}

void ContactBuilder::addNumber(std::string_view value, const Params& params) {
  const bool phoneSlot =
      params.slot && *params.slot >= CardText::Mobile && *params.slot <= CardText::Fax;
  if (value.empty() || (phoneSlot && fill(*params.slot, value))) return;
  if (params.cell)
    place(value, {CardText::Mobile}, info_label::kMobile);
  else if (params.fax)
    place(value, {CardText::Fax}, info_label::kFax);
  else
    place(value, {CardText::Phone1, CardText::Phone2}, info_label::kPhone);
}

void ContactBuilder::addEmail(std::string_view value, const Params& params) {
  const bool emailSlot = params.slot == CardText::Email1 || params.slot == CardText::Email2;
  if (value.empty() || (emailSlot && fill(*params.slot, value))) return;
  place(value, {CardText::Email1, CardText::Email2}, info_label::kEmail);
}

void ContactBuilder::add(const vcard::ContentLine& line) {
  const KnownProperty* known = propertyNamed(line.name);
  if (!known) return;
  const Params params = readParams(line.params);
  const std::string_view value = decoded(line, params).text;
  switch (known->property) {
    case Property::FullName:
      offerName(NameSource::FullName, singleLine(value));
      break;
    case Property::Name:
      // family; given; additional; prefixes; suffixes: said as given then family.
      work_.clear();
      appendJoinedParts(value, {1, 0}, " ", escapes_, unescaped_, work_);
      offerName(NameSource::Parts, work_);
      break;
    case Property::Number: {
      const std::string_view number = trimmed(withoutTelScheme(singleLine(value)));
      offerName(NameSource::Number, number);
      addNumber(number, params);
      break;
    }
    case Property::Email: {
      const std::string_view email = singleLine(value);
      offerName(NameSource::Email, email);
      addEmail(email, params);
      break;
    }
    case Property::Web:
      place(singleLine(value), {CardText::Web}, info_label::kWeb);
      break;
    case Property::Address:
      readAddress(value, params);
      place(work_, {CardText::Address}, info_label::kAddress);
      break;
    case Property::Label:
      if (labelAddress_.empty()) {
        labelAddress_.assign(withLineBreaks(value));
        labelMended_ = current_.mended;
        offerOther(labelAddress_);
      }
      break;
    case Property::Note:
      addNote(value);
      break;
    case Property::Organization:
      work_.clear();
      appendJoinedParts(value, {0, 1, 2, 3, 4, 5, 6}, ", ", escapes_, unescaped_, work_);
      offerName(NameSource::Organization, work_);
      addLine(known->label, work_);
      break;
    case Property::Nickname:
      offerName(NameSource::Nickname, listLine(value));
      addLine(known->label, work_);
      break;
    case Property::Categories:
      addLine(known->label, listLine(value));
      break;
    case Property::Line:
      addLine(known->label, singleLine(value));
      break;
    case Property::ItemLabel:
      if (!line.group.empty()) {
        std::string label;
        vcard::appendOneLine(appleLabelText(singleLine(value)), " ", label);
        itemLabels_.emplace_back(std::string(line.group), std::move(label));
      }
      break;
  }
}

void ContactBuilder::addAgent(const ReadContact& agent, bool mended) {
  const bool agentMended = std::ranges::any_of(agent.changes, [](const ContactChange& change) {
    return change.kind == ContactChangeKind::Undecodable;
  });
  current_ = {{}, "AGENT", mended || agentMended};
  work_.clear();
  for (const CardText field :
       {CardText::Name, CardText::Mobile, CardText::Phone1, CardText::Phone2, CardText::Fax}) {
    const std::string& text = agent.texts[static_cast<size_t>(field)];
    if (text.empty()) continue;
    if (!work_.empty()) work_ += ", ";
    work_ += text;
  }
  addLine("وكيل: ", work_);
}

void ContactBuilder::addAgentText(std::string_view text, bool mended) {
  current_ = {{}, "AGENT", mended};
  addLine("وكيل: ", singleLine(text));
}

void ContactBuilder::labelGroupLines() {
  if (groupLines_.empty()) return;
  constexpr auto kGroup = &std::pair<std::string, std::string>::first;
  std::ranges::stable_sort(itemLabels_, {}, kGroup);  // the first of a group stays first
  work_.clear();
  size_t copied = 0;
  for (const GroupLine& line : groupLines_) {
    const auto label = std::ranges::lower_bound(itemLabels_, line.group, {}, kGroup);
    if (label == itemLabels_.end() || label->first != line.group || label->second.empty()) continue;
    work_.append(extraLines_, copied, line.labelAt - copied);
    work_ += label->second;
    work_ += ": ";
    copied = line.labelAt + line.labelSize;
  }
  work_.append(extraLines_, copied);
  extraLines_.swap(work_);
}

const ReadContact& ContactBuilder::finish() {
  auto& texts = contact_.texts;
  std::string& name = texts[size_t(CardText::Name)];
  const auto chosen = std::ranges::find_if(
      names_, [](const NameCandidate& candidate) { return !candidate.text.empty(); });
  if (chosen != names_.end()) {
    name.assign(chosen->text);
    if (!chosen->mendedProperty.empty())
      contact_.changes.insert(contact_.changes.begin(), {ContactChangeKind::Undecodable,
                                                         CardText::Name, chosen->mendedProperty});
  }
  // A LABEL is the address as a person writes it: taken when it says what the ADR says.
  std::string& address = texts[size_t(CardText::Address)];
  if (!labelAddress_.empty() && (address.empty() || vcard::sameWords(address, labelAddress_))) {
    address.assign(labelAddress_);
    current_ = {{}, "LABEL", labelMended_};
    noteMended(CardText::Address);
  }
  // The notes come first; the lines that had no field of their own follow them.
  labelGroupLines();
  std::string& info = texts[size_t(CardText::Info)];
  info.swap(notes_);
  appendLine(info, extraLines_);
  return contact_;
}

bool hasWord(std::string_view value, std::string_view word) { return isWord(trimmed(value), word); }

bool isBegin(const vcard::ContentLine& line) {
  return isWord(line.name, "begin") && hasWord(line.value, "vcard");
}

bool isEnd(const vcard::ContentLine& line) {
  return isWord(line.name, "end") && hasWord(line.value, "vcard");
}

// Reads the vCards of a text one after another; the vCard of an agent (2.1 on the lines
// after its AGENT, 3.0 escaped in its value) is read into the contact it belongs to.
class VCardStream {
 public:
  VCardStream(std::string_view text, const VCardCharsetGuess& guess)
      : lines_(text),
        guess_(guess),
        decoder_([&guess]() -> const std::string& { return guess.charset(); }) {}
  ContactSource read(const std::function<void(const ReadContact&)>& take);

 private:
  void begin(bool afterAgent);
  // Reads what follows as the version says, 2.1 or a later one.
  void readVersion(bool v21);
  void end();
  void readAgent(const vcard::ContentLine& line);
  void readInlineAgent(std::string_view value, bool mended);

  vcard::LineReader lines_;
  const VCardCharsetGuess& guess_;
  vcard::TextDecoder decoder_;
  ContactBuilder contact_{decoder_};
  ContactBuilder agent_{decoder_};
  size_t depth_ = 0;           // 0 outside a vCard, 1 in one, 2 in its agent's, more within that
  bool agentFollows_ = false;  // an AGENT with no value was read: its vCard comes next
  bool agentMended_ = false;
  std::string inlineAgent_;
  const std::function<void(const ReadContact&)>* take_ = nullptr;
  ContactSource source_;
};

ContactSource VCardStream::read(const std::function<void(const ReadContact&)>& take) {
  take_ = &take;
  for (std::string_view text; lines_.next(text);) {
    const std::optional<vcard::ContentLine> line = vcard::splitContentLine(text);
    if (!line) continue;
    const bool afterAgent = std::exchange(agentFollows_, false);
    if (isBegin(*line)) {
      begin(afterAgent);
    } else if (isEnd(*line)) {
      end();
    } else if (depth_ == 1 && isWord(line->name, "version")) {
      readVersion(hasWord(line->value, "2.1"));
    } else if (depth_ == 1 && isWord(line->name, "agent")) {
      readAgent(*line);
    } else if (depth_ == 1) {
      contact_.add(*line);
    } else if (depth_ == 2) {
      agent_.add(*line);
    }
  }
  // A vCard that never ended gives what it had.
  while (depth_ > 0) end();
  if (decoder_.usedUnnamedCharset()) source_.guessedCharset = guess_.charset();
  if (source_.contacts == 0) source_.status = Status::failure("it holds no vCard");
  return std::move(source_);
}

void VCardStream::begin(bool afterAgent) {
  if (afterAgent && depth_ > 0) {
    if (++depth_ == 2) agent_.start();
    return;
  }
  while (depth_ > 0) end();
  contact_.start();
  depth_ = 1;
  readVersion(false);
}

void VCardStream::readVersion(bool v21) {
  // 2.1 folds only where there was white space, and escapes only a ";" in a component; an
  // agent's vCard is read as its parent's.
  lines_.keepFoldSpace(v21);
  const vcard::Escapes escapes = v21 ? vcard::Escapes::Semicolon : vcard::Escapes::Backslash;
  contact_.readEscapes(escapes);
  agent_.readEscapes(escapes);
}

void VCardStream::end() {
  if (depth_ == 2) {
    contact_.addAgent(agent_.finish(), agentMended_);
  } else if (depth_ == 1) {
    ++source_.contacts;
    (*take_)(contact_.finish());
  }
  if (depth_ > 0) --depth_;
}

void VCardStream::readAgent(const vcard::ContentLine& line) {
  const vcard::DecodedText value = contact_.decoded(line);
  const std::string_view text = trimmed(value.text);
  agentMended_ = value.mended;
  if (text.empty()) {
    agentFollows_ = true;
  } else if (isWord(text, "begin:vcard")) {
    agent_.start();
    depth_ = 2;
  } else if (vcard::startsWithWord(text, "begin:vcard")) {
    readInlineAgent(text, value.mended);
  } else {
    contact_.addAgentText(text, value.mended);
  }
}

void VCardStream::readInlineAgent(std::string_view value, bool mended) {
  inlineAgent_.clear();
  vcard::appendUnescaped(value, ",", inlineAgent_);
  agent_.start();
  vcard::LineReader lines(inlineAgent_);
  for (std::string_view text; lines.next(text);) {
    const std::optional<vcard::ContentLine> line = vcard::splitContentLine(text);
    if (line && !isBegin(*line) && !isEnd(*line)) agent_.add(*line);
  }
  contact_.addAgent(agent_.finish(), mended);
}

}  // namespace

const std::string& VCardCharsetGuess::charset() const {
  std::call_once(guessed_, [this] {
    vcard::CharsetSample sample;
    vcard::LineReader lines(text_);
    std::string decoded;
    for (std::string_view text; !sample.full() && lines.next(text);) {
      const std::optional<vcard::ContentLine> line = vcard::splitContentLine(text);
      if (!line) continue;
      const Params params = readParams(line->params);
      if (!params.charset.empty()) continue;
      std::string_view bytes = line->value;
      if (params.quotedPrintable) {
        vcard::decodeQuotedPrintable(bytes, decoded);
        bytes = decoded;
      }
      sample.add(bytes);
    }
    charset_ = sample.charset();
  });
  return charset_;
}

ContactSource readVCards(std::string_view run, const VCardCharsetGuess& guess,
                         const std::function<void(const ReadContact&)>& take) {
  return VCardStream(run, guess).read(take);
}

ContactSource readVCards(std::string_view bytes,
                         const std::function<void(const ReadContact&)>& take) {
  std::string scratch;
  const std::string_view text = inputText(bytes, scratch).text;
  const VCardCharsetGuess guess(text);
  return readVCards(text, guess, take);
}

std::vector<ReadContact> readVCards(std::string_view bytes) {
  std::vector<ReadContact> contacts;
  readVCards(bytes, [&contacts](const ReadContact& contact) { contacts.push_back(contact); });
  return contacts;
}

namespace {

// Where the first vCard that begins on the line after an END line stands, from the first
// whole line after from on; npos when none does.
size_t nextCleanBegin(std::string_view text, size_t from) {
  vcard::PhysicalLines lines(text, from);
  lines.next();  // from stands within it
  bool afterEnd = false;
  while (!lines.atEnd()) {
    const size_t start = lines.position();
    const std::string_view line = lines.next();
    if (afterEnd && vcard::startsWithWord(line, "begin:vcard")) return start;
    // Only blanks may follow the END: one before it would make the line a continuation.
    afterEnd = isWord(line.substr(0, line.find_last_not_of(" \t") + 1), "end:vcard");
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> vCardRuns(std::string_view text, size_t pieces) {
  // Below this, a run costs more to hand to a reader than it saves.
  constexpr size_t kLeastRun = 256 << 10;
  pieces = std::max<size_t>(1, std::min(pieces, text.size() / kLeastRun));
  std::vector<std::string_view> runs;
  size_t start = 0;
  for (size_t piece = 1; piece < pieces; ++piece) {
    const size_t cut = nextCleanBegin(text, std::max(start, text.size() / pieces * piece));
    if (cut == std::string_view::npos) break;
    runs.push_back(text.substr(start, cut - start));
    start = cut;
  }
  runs.push_back(text.substr(start));
  return runs;
}

}  // namespace vardelo
