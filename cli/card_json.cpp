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

// A Windows-1256 text as a JSON string in UTF-8.
void appendJsonString(std::string& out, std::string_view ansi) {
  out += '"';
  for (const char c : ansi) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
      out += escaped;
    } else if (byte < 0x80) {
      out += c;
    } else {
      out += utf8Of(byte);
    }
  }
  out += '"';
}

// Whether a text has a surrogate without its other half: no character, which would come
// out as "?".
bool hasLoneSurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
    else if (text[i].isSurrogate())
      return true;
  }
  return false;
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
    const QString unicode = field.toString();
    if (hasLoneSurrogate(unicode)) {
      error = context + " has a lone UTF-16 surrogate, which is no character";
      return std::nullopt;
    }
    std::optional<AnsiText> text = fromUtf8(unicode.toStdString());
    if (!text) {
      error = context + " has a character that Windows-1256 cannot hold";
      return std::nullopt;
    }
    card.texts[i] = std::move(*text);
  }
  return card;
}

}  // namespace

void CardJsonWriter::add(const Card& card) {
  out_ += first_ ? "[\n  {" : ",\n  {";
  first_ = false;
  for (size_t i = 0; i < kCardKeys.size(); ++i) {
    if (i > 0) out_ += ", ";
    appendJsonString(out_, kCardKeys[i]);
    out_ += ": ";
    appendJsonString(out_, card.texts[i]);
  }
  out_ += '}';
}

void CardJsonWriter::finish() { out_ += first_ ? "[]\n" : "\n]\n"; }

std::string cardsToJson(const std::vector<Card>& cards) {
  std::string out;
  CardJsonWriter writer(out);
  for (const Card& card : cards) writer.add(card);
  writer.finish();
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
