#include "card/card.h"

#include "card/codec.h"

namespace vardelo {

void Card::setBody(std::string_view plainBody) {
  const auto slots = fieldSplit(plainBody, kBodySeparator);
  for (size_t i = 0; i < kBodyFieldCount; ++i) texts[i + 1] = slots[i];
}

StoredCard Card::encoded(const CodecKey& key) const {
  return {codedOrKept(key, name()), codedOrKept(key, body())};
}

Card Card::fromPlain(AnsiText name, std::string_view plainBody) {
  Card card;
  card.texts[0] = std::move(name);
  card.setBody(plainBody);
  return card;
}

Card Card::decoded(const CodecKey& key, std::string_view title, std::string_view body) {
  return fromPlain(decodedOrKept(key, title), decodedOrKept(key, body));
}

bool Card::isBlankName(std::string_view name) {
  return name.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<CardText> Card::fieldHoldingSeparator() const {
  for (size_t i = 1; i < kCardTextCount; ++i)
    if (texts[i].find(kBodySeparator) != AnsiText::npos) return static_cast<CardText>(i);
  return std::nullopt;
}

}  // namespace vardelo
