/*
 * Turns cards between plain texts and their stored form, and judges whether a card may be stored.
 * Decoding undoes the codec first and splits the body after, so the separator is looked for in
 * plain text only.
 */
#include "card/card.h"

#include "card/codec.h"

namespace vardelo {

void Card::setBody(AnsiView plainBody) {
  const auto slots = fieldSplit(plainBody, kBodySeparator);
  // Slot i lands in texts[i + 1], since texts[0] is the name: slot 0 becomes Info and slot 8
  // Address. Later slots are dropped.
  for (size_t i = 0; i < kBodyFieldCount; ++i) texts[i + 1] = AnsiText(slots[i]);
}

StoredCard Card::encoded(const CodecKey& key) const {
  return {codeurOrUnchanged(key, name()), codeurOrUnchanged(key, body())};
}

Card Card::fromPlain(AnsiText name, AnsiView plainBody) {
  Card card;
  card.texts[0] = std::move(name);
  card.setBody(plainBody);
  return card;
}

Card Card::decoded(const CodecKey& key, AnsiView title, AnsiView body) {
  return fromPlain(decodedOrUnchanged(key, title), decodedOrUnchanged(key, body));
}

bool Card::isBlankName(AnsiView name) {
  return name.bytes().find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<Refusal> Card::refusalOf(CardText which, AnsiView text) {
  if (which == CardText::Name && isBlankName(text)) return Refusal::BlankName;
  // A name may hold the separator, since it is never joined into the body.
  if (which != CardText::Name && text.find(kBodySeparator) != AnsiView::npos)
    return Refusal::HoldsSeparator;
  if (isWrapped(text)) return Refusal::LooksEncoded;
  return std::nullopt;
}

std::optional<CardRefusal> Card::refusal() const {
  for (size_t i = 0; i < kCardTextCount; ++i) {
    const CardText which = static_cast<CardText>(i);
    if (const std::optional<Refusal> why = refusalOf(which, texts[i]))
      return CardRefusal{*why, which};
  }
  return std::nullopt;
}

}  // namespace vardelo
