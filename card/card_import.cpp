#include "card/card_import.h"

#include <algorithm>
#include <string_view>

#include "card/field_split.h"

namespace vardelo {
namespace {

// Whether a text has a line break that is not CR LF.
bool hasLoneBreak(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return true;
    if (text[i] == '\r') {
      if (i + 1 == text.size() || text[i + 1] != '\n') return true;
      ++i;
    }
  }
  return false;
}

// Each line break of a text from a place on as the card window writes one: CR LF, in place
// of a lone CR or LF too. Most texts have none, or only CR LF already, and are left alone.
void windowLineBreaks(AnsiText& text, size_t from) {
  if (!hasLoneBreak(std::string_view(text).substr(from))) return;
  AnsiText tail;
  tail.reserve(text.size() - from + 16);
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      tail += text[i];
      continue;
    }
    tail += "\r\n";
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  text.replace(from, AnsiText::npos, tail);
}

}  // namespace

void CardImport::expect(size_t contacts) {
  const size_t room = std::min(contacts, kMostCards);
  titles_.reserve(room);
  bodies_.reserve(room);
  names_.reserve(names_.size() + room);
}

PreparedContact CardImport::prepare(const ReadContact& contact) const {
  PreparedContact prepared;
  ImportVerdict& verdict = prepared.verdict;
  if (!contact.problem.empty()) {
    verdict.leftOut = LeftOut::Problem;
    return prepared;
  }
  // The name and the plain body, each field followed by the separator, made straight from
  // the texts.
  AnsiText body;
  std::optional<CardText> holdingSeparator;
  for (size_t i = 0; i < kCardTextCount; ++i) {
    AnsiText& text = i == 0 ? prepared.name : body;
    const size_t start = text.size();
    if (!appendFromUtf8(contact.texts[i], text)) {
      verdict = {LeftOut::OutsideCodePage, static_cast<CardText>(i)};
      return prepared;
    }
    if (i == 0) continue;
    if (!holdingSeparator && text.find(kBodySeparator, start) != AnsiText::npos)
      holdingSeparator = static_cast<CardText>(i);
    windowLineBreaks(text, start);
    text += kBodySeparator;
  }
  if (Card::isBlankName(prepared.name))
    verdict.leftOut = LeftOut::NoName;
  else if (holdingSeparator)
    verdict = {LeftOut::HoldsSeparator, *holdingSeparator};
  if (verdict.leftOut) return prepared;
  prepared.title = codedOrKept(key_, prepared.name);
  prepared.body = codedOrKept(key_, body);
  return prepared;
}

ImportVerdict CardImport::take(PreparedContact&& contact) {
  if (contact.verdict.leftOut) return contact.verdict;
  if (names_.contains(contact.name)) return {LeftOut::NameTaken};
  if (held_ + titles_.size() >= kMostCards) return {LeftOut::FileFull};
  titles_.push_back(std::move(contact.title));
  bodies_.push_back(std::move(contact.body));
  names_.insert(std::move(contact.name));
  return {};
}

}  // namespace vardelo
