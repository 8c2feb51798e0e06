#include "cli/card_json.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace vardelo::cli {
namespace {

void appendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::optional<Card> cardFromJson(const QJsonValue& value, size_t number, std::string& error) {
  const std::string where = "card " + std::to_string(number);
  if (!value.isObject()) {
    error = where + " is not an object";
    return std::nullopt;
  }
  const QJsonObject object = value.toObject();
  for (auto member = object.begin(); member != object.end(); ++member) {
    const std::string key = member.key().toStdString();
    if (std::find(kCardKeys.begin(), kCardKeys.end(), key) == kCardKeys.end()) {
      error = where + " has an unknown key \"" + key + "\"";
      return std::nullopt;
    }
  }
  Card card;
  for (size_t i = 0; i < kCardKeys.size(); ++i) {
    const QJsonValue field = object.value(QString::fromUtf8(kCardKeys[i]));
    if (field.isUndefined()) continue;
    const std::string context = where + ", \"" + std::string(kCardKeys[i]) + "\"";
    if (!field.isString()) {
      error = context + " is not a text";
      return std::nullopt;
    }
    std::optional<AnsiText> text = fromUtf8(field.toString().toStdString());
    if (!text) {
      error = context + " has a character that Windows-1256 cannot hold";
      return std::nullopt;
    }
    card.texts[i] = std::move(*text);
  }
  return card;
}

}  // namespace

std::string cardsToJson(const std::vector<Card>& cards) {
  std::string out = "[";
  for (size_t c = 0; c < cards.size(); ++c) {
    out += c == 0 ? "\n  {" : ",\n  {";
    for (size_t i = 0; i < kCardKeys.size(); ++i) {
      if (i > 0) out += ", ";
      appendJsonString(out, kCardKeys[i]);
      out += ": ";
      appendJsonString(out, toUtf8(cards[c].texts[i]));
    }
    out += '}';
  }
  out += cards.empty() ? "]\n" : "\n]\n";
  return out;
}

std::optional<std::vector<Card>> cardsFromJson(std::string_view utf8, std::string& error) {
  QJsonParseError parse;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())), &parse);
  if (parse.error != QJsonParseError::NoError) {
    error = "not JSON at byte " + std::to_string(parse.offset) + ": " +
            parse.errorString().toStdString();
    return std::nullopt;
  }
  if (!document.isArray()) {
    error = "the input is not a JSON array";
    return std::nullopt;
  }
  const QJsonArray array = document.array();
  std::vector<Card> cards;
  cards.reserve(static_cast<size_t>(array.size()));
  for (const QJsonValue& value : array) {
    std::optional<Card> card = cardFromJson(value, cards.size() + 1, error);
    if (!card) return std::nullopt;
    cards.push_back(std::move(*card));
  }
  return cards;
}

}  // namespace vardelo::cli
