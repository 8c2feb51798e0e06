#include "card/card_import.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "card/field_split.h"
#include "text/faithful_form.h"

namespace vardelo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isBlankText(AnsiView text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c); });
}

// A character that no box shows, the codec's wrapper among them (code 1): a text that began
// and ended with the wrapper would be read back decoded.
constexpr bool isControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// The bytes that fitting a text to a field may change: line breaks, the body separator and
// control characters.
constexpr std::array<bool, 256> kMayChange = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = isControl(static_cast<unsigned char>(c)) || c == '\r' || c == '\n' ||
               static_cast<char>(c) == kBodySeparator;
  return table;
}();

// Whether a text holds anything that fitting it to a field changes: most hold nothing, or
// only the line breaks the card window writes, and are left alone.
bool needsFitting(CardText which, AnsiView text) {
  const bool lines = holdsLines(which);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!kMayChange[static_cast<unsigned char>(c)]) continue;
    if (c == '\r' && lines && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

void addOnce(std::u32string& list, char32_t c) {
  if (list.find(c) == std::u32string::npos) list.push_back(c);
}

// A text fitted to one field, as the card window holds it: line breaks as CR LF where the
// field holds lines and as blanks elsewhere, the body separator likewise (in the name too,
// which may move into the body), a control character as "?".
AnsiText fittedToField(CardText which, AnsiView text, UnkeptCharacters& unkept, bool& brokenLine) {
  const bool lines = holdsLines(which);
  AnsiText fitted;
  fitted.reserve(text.size() + 16);
  const auto lineBreak = [&] { fitted += AnsiView::fromBytes(lines ? "\r\n" : " "); };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lineBreak();
      brokenLine = brokenLine || !lines;
    } else if (text[i] == kBodySeparator) {
      lineBreak();
      addOnce(unkept.replaced, unicodeOf(c));
    } else if (isControl(c)) {
      fitted += '?';
      addOnce(unkept.replaced, unicodeOf(c));
    } else {
      fitted += text[i];
    }
  }
  return fitted;
}

// Appends a contact's text to out, taken into the code page and fitted to its field, and
// tells what changed.
void appendFitted(CardText which, std::string_view utf8, AnsiText& out,
                  std::vector<ContactChange>& changes) {
  const size_t start = out.size();
  UnkeptCharacters unkept;
  appendFaithfulUtf8(utf8, out, unkept);
  bool brokenLine = false;
  if (needsFitting(which, AnsiView(out).substr(start)))
    out.replace(start, AnsiText::npos,
                fittedToField(which, AnsiView(out).substr(start), unkept, brokenLine));
  if (!unkept.replaced.empty())
    changes.push_back({ContactChangeKind::Replaced, which, utf8Of(unkept.replaced)});
  if (brokenLine) changes.push_back({ContactChangeKind::LineBreak, which, {}});
}

// Where to cut a text so that it holds at most limit characters: not inside a line break, nor
// inside a word when a blank is near, and with no blank left at the end.
size_t cutPlace(AnsiView text, size_t limit) {
  constexpr size_t kNear = 10;
  size_t at = limit;
  if (text[at - 1] == '\r' && text[at] == '\n') --at;
  if (!isBlank(text[at]) && !isBlank(text[at - 1])) {
    for (size_t blank = at - 1; blank > 0 && blank + kNear >= at; --blank) {
      if (isBlank(text[blank])) {
        at = blank;
        break;
      }
    }
  }
  size_t end = at;
  while (end > 0 && isBlank(text[end - 1])) --end;
  return end > 0 ? end : at;
}

AnsiView trimmedStart(AnsiView text) {
  size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  return text.substr(start);
}

// How the general information names a field whose text it keeps for it.
AnsiText labelOf(CardText which) {
  return ansi(std::string(kCardTextShortNames[static_cast<size_t>(which)]) + ": ");
}

// Cuts each text too long for its field there, kept whole on a line of its own in the
// general information; then cuts what the general information cannot hold.
void fitLimits(Card& card, std::vector<ContactChange>& changes) {
  AnsiText& info = card[CardText::Info];
  for (size_t i = 0; i < kCardTextCount; ++i) {
    const CardText which = static_cast<CardText>(i);
    AnsiText& text = card[which];
    if (which == CardText::Info || text.size() <= kCardTextLimits[i]) continue;
    if (!info.empty()) info += AnsiView::fromBytes("\r\n");
    info += labelOf(which);
    info += text;
    text.resize(cutPlace(text, kCardTextLimits[i]));
    changes.push_back({ContactChangeKind::Moved, which, {}});
  }
  const size_t limit = kCardTextLimits[static_cast<size_t>(CardText::Info)];
  if (info.size() <= limit) return;
  const size_t at = cutPlace(info, limit);
  changes.push_back(
      {ContactChangeKind::Cut, CardText::Info, toUtf8(trimmedStart(AnsiView(info).substr(at)))});
  info.resize(at);
}

// A name for a contact that has none: its first e-mail, else its first number, else the
// first line of another text, as much of it as a name holds.
AnsiText nameFromOtherTexts(const Card& card) {
  constexpr CardText kOrder[] = {CardText::Email1, CardText::Email2, CardText::Mobile,
                                 CardText::Phone1, CardText::Phone2, CardText::Fax,
                                 CardText::Web,    CardText::Info,   CardText::Address};
  for (const CardText which : kOrder) {
    const AnsiView text = trimmedStart(card[which]);
    if (text.empty()) continue;
    AnsiView line = text.substr(0, text.find('\r'));
    const size_t limit = kCardTextLimits[static_cast<size_t>(CardText::Name)];
    if (line.size() > limit) line = line.substr(0, cutPlace(line, limit));
    return AnsiText(line);
  }
  return {};
}

}  // namespace

PreparedContact CardImport::prepare(const ReadContact& contact) const {
  PreparedContact prepared;
  prepared.changes = contact.changes;
  if (!contact.problem.empty()) {
    prepared.verdict.leftOut = LeftOut::Problem;
    return prepared;
  }
  // The name and the plain body, each field followed by the separator, made straight from
  // the texts: most contacts need nothing more.
  AnsiText body;
  // Room for the texts (in the code page most are no longer than in UTF-8) and their
  // separators: a body grown piece by piece would be made anew several times.
  size_t bodySize = kCardTextCount;
  for (size_t i = 1; i < kCardTextCount; ++i) bodySize += contact.texts[i].size();
  body.reserve(bodySize);
  std::vector<ContactChange> changes;
  bool blank = true, tooLong = false;
  for (size_t i = 0; i < kCardTextCount; ++i) {
    AnsiText& text = i == 0 ? prepared.name : body;
    const size_t start = text.size();
    appendFitted(static_cast<CardText>(i), contact.texts[i], text, changes);
    const AnsiView fitted = AnsiView(text).substr(start);
    blank = blank && isBlankText(fitted);
    tooLong = tooLong || fitted.size() > kCardTextLimits[i];
    if (i > 0) body += kBodySeparator;
  }
  if (blank) {
    prepared.verdict.leftOut = LeftOut::NoName;
    return prepared;
  }
  if (tooLong || Card::isBlankName(prepared.name)) {
    Card card = Card::fromPlain(std::move(prepared.name), body);
    fitLimits(card, changes);
    if (Card::isBlankName(card.name())) card[CardText::Name] = nameFromOtherTexts(card);
    prepared.name = std::move(card[CardText::Name]);
    body = card.body();
  }
  // The changes of each field together, in the order of the fields.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const ContactChange& a, const ContactChange& b) { return a.text < b.text; });
  prepared.changes.insert(prepared.changes.end(), changes.begin(), changes.end());
  prepared.title = codeurOrUnchanged(key_, prepared.name);
  prepared.body = codeurOrUnchanged(key_, body);
  return prepared;
}

ImportVerdict CardImport::take(PreparedContact&& contact) {
  if (contact.verdict.leftOut) return contact.verdict;
  if (cards_.nameTaken(contact.name)) return {LeftOut::NameTaken};
  if (cards_.size() >= kMostCards) return {LeftOut::FileFull};
  cards_.append(contact.title, contact.body, contact.name);
  return {};
}

}  // namespace vardelo
