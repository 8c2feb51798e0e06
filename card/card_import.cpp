#include "card/card_import.h"

#include "card/field_split.h"

namespace vardelo {
namespace {

// Each line break of a text from a place on as the card window writes one: CR LF, in place
// of a lone CR or LF too.
void windowLineBreaks(AnsiText& text, size_t from) {
  if (text.find('\r', from) == AnsiText::npos && text.find('\n', from) == AnsiText::npos) return;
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

ImportVerdict CardImport::add(const ReadContact& contact) {
  if (!contact.problem.empty()) return {LeftOut::Problem};
  // The name and the plain body, each field followed by the separator, made straight from
  // the texts.
  name_.clear();
  body_.clear();
  std::optional<CardText> holdingSeparator;
  for (size_t i = 0; i < kCardTextCount; ++i) {
    AnsiText& text = i == 0 ? name_ : body_;
    const size_t start = text.size();
    if (!appendFromUtf8(contact.texts[i], text))
      return {LeftOut::OutsideCodePage, static_cast<CardText>(i)};
    if (i == 0) continue;
    if (!holdingSeparator && text.find(kBodySeparator, start) != AnsiText::npos)
      holdingSeparator = static_cast<CardText>(i);
    windowLineBreaks(text, start);
    text += kBodySeparator;
  }
  if (Card::isBlankName(name_)) return {LeftOut::NoName};
  if (holdingSeparator) return {LeftOut::HoldsSeparator, *holdingSeparator};
  if (names_.contains(name_)) return {LeftOut::NameTaken};
  if (held_ + titles_.size() >= kMostCards) return {LeftOut::FileFull};
  titles_.push_back(codedOrKept(key_, name_));
  bodies_.push_back(codedOrKept(key_, body_));
  names_.insert(name_);
  return {};
}

}  // namespace vardelo
