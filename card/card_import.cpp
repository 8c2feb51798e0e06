#include "card/card_import.h"

#include <string_view>

#include "card/field_split.h"

namespace vardelo {
namespace {

// Whether a text has a line break that is not CR LF.
bool hasLoneBreak(AnsiView text) {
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
  if (!hasLoneBreak(AnsiView(text).substr(from))) return;
  AnsiText tail;
  tail.reserve(text.size() - from + 16);
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      tail += text[i];
      continue;
    }
    tail += '\r';
    tail += '\n';
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  text.replace(from, AnsiText::npos, tail);
}

// Why a contact is left out for a text that no card may hold.
LeftOut leftOutFor(Refusal why) {
  switch (why) {
    case Refusal::BlankName:
      return LeftOut::NoName;
    case Refusal::HoldsSeparator:
      return LeftOut::HoldsSeparator;
    case Refusal::LooksEncoded:
      return LeftOut::LooksEncoded;
    case Refusal::NameTaken:
      return LeftOut::NameTaken;
    case Refusal::FileFull:
      break;
  }
  return LeftOut::FileFull;
}

}  // namespace

PreparedContact CardImport::prepare(const ReadContact& contact) const {
  PreparedContact prepared;
  ImportVerdict& verdict = prepared.verdict;
  if (!contact.problem.empty()) {
    verdict.leftOut = LeftOut::Problem;
    return prepared;
  }
  // The name and the plain body, each field followed by the separator, made straight from
  // the texts, each checked as the card window checks a card it saves.
  AnsiText body;
  std::optional<CardRefusal> refusal;
  for (size_t i = 0; i < kCardTextCount; ++i) {
    const CardText which = static_cast<CardText>(i);
    AnsiText& text = i == 0 ? prepared.name : body;
    const size_t start = text.size();
    if (!appendFromUtf8(contact.texts[i], text)) {
      verdict = {LeftOut::OutsideCodePage, which};
      return prepared;
    }
    if (!refusal) {
      if (const std::optional<Refusal> why = Card::refusalOf(which, AnsiView(text).substr(start)))
        refusal = CardRefusal{*why, which};
    }
    if (i == 0) continue;
    windowLineBreaks(text, start);
    text += kBodySeparator;
  }
  if (refusal) {
    verdict = {leftOutFor(refusal->why), refusal->text};
    return prepared;
  }
  prepared.title = codeurOrUnchanged(key_, prepared.name);
  prepared.body = codeurOrUnchanged(key_, body);
  return prepared;
}

ImportVerdict CardImport::take(PreparedContact&& contact) {
  if (contact.verdict.leftOut) return contact.verdict;
  if (cards_.nameTaken(contact.name)) return {LeftOut::NameTaken};
  if (cards_.size() >= kMostCards) return {LeftOut::FileFull};
  cards_.append(std::move(contact.title), std::move(contact.body), std::move(contact.name));
  return {};
}

}  // namespace vardelo
