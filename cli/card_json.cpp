#include "cli/card_json.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "text/byte_forms.h"

namespace vardelo::cli {
namespace {

// Each byte of the code page as it stands inside a JSON string in UTF-8: escaped where
// JSON asks it ('"', '\\', the control characters), else its UTF-8 form; six bytes at most.
// Built once.
using JsonForms = ByteForms<8>;

const JsonForms& jsonForms() {
  static const JsonForms forms = [] {
    JsonForms table{};
    for (int b = 0; b < 256; ++b) {
      std::string form;
      if (b == '"' || b == '\\') {
        form = {'\\', static_cast<char>(b)};
      } else if (b < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(b));
        form = escaped;
      } else {
        form = utf8Of(static_cast<unsigned char>(b));
      }
      table[static_cast<size_t>(b)] = byteForm<8>(form);
    }
    return table;
  }();
  return forms;
}

// What opens each object of the array: the array itself before the first, a comma before
// every other; both of one size.
constexpr std::string_view kFirstObjectOpening = "[\n  {";
constexpr std::string_view kObjectOpening = ",\n  {";
static_assert(kFirstObjectOpening.size() == kObjectOpening.size());

// What comes before each text in a card's object: its key, after a comma but for the first.
// The keys are plain ASCII, which JSON takes as it is.
const std::array<std::string, kCardTextCount>& keyHeads() {
  static const std::array<std::string, kCardTextCount> heads = [] {
    std::array<std::string, kCardTextCount> made;
    for (size_t i = 0; i < kCardKeys.size(); ++i)
      made[i] = (i > 0 ? ", \"" : "\"") + std::string(kCardKeys[i]) + "\": ";
    return made;
  }();
  return heads;
}

// Writes a text as a JSON string at out, which has space for eight bytes per character and the
// quotes; gives the end of what it wrote.
char* writeJsonString(AnsiView ansi, char* out) {
  *out++ = '"';
  out = writeForms(jsonForms(), ansi.bytes(), out);
  *out++ = '"';
  return out;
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

Status cardFromJson(const QJsonValue& value, size_t number, Card& card) {
  const std::string where = "card " + std::to_string(number);
  if (!value.isObject()) return Status::failure(where + " is not an object");
  const QJsonObject object = value.toObject();
  for (auto member = object.begin(); member != object.end(); ++member) {
    const std::string key = member.key().toStdString();
    if (std::find(kCardKeys.begin(), kCardKeys.end(), key) == kCardKeys.end())
      return Status::failure(where + " has an unknown key \"" + key + "\"");
  }
  for (size_t i = 0; i < kCardKeys.size(); ++i) {
    const QJsonValue field = object.value(QString::fromUtf8(kCardKeys[i]));
    if (field.isUndefined()) continue;
    const std::string context = where + ", \"" + std::string(kCardKeys[i]) + "\"";
    if (!field.isString()) return Status::failure(context + " is not a text");
    const QString unicode = field.toString();
    if (hasLoneSurrogate(unicode))
      return Status::failure(context + " has a lone UTF-16 surrogate, which is no character");
    std::optional<AnsiText> text = fromUtf8(unicode.toStdString());
    if (!text) return Status::failure(context + " has a character that Windows-1256 cannot hold");
    card.texts[i] = std::move(*text);
  }
  return Status::success();
}

}  // namespace

void CardJsonWriter::add(const Card& card) {
  std::array<AnsiView, kCardTextCount> texts;
  std::copy(card.texts.begin(), card.texts.end(), texts.begin());
  add(texts);
}

void CardJsonWriter::add(std::span<const AnsiView, kCardTextCount> texts) {
  const std::array<std::string, kCardTextCount>& heads = keyHeads();
  // Space for the whole object at once, each character's form counted at its widest.
  size_t most = kObjectOpening.size() + 1;
  for (size_t i = 0; i < texts.size(); ++i) most += heads[i].size() + 2 + 8 * texts[i].size();
  char* at = buffer_.spaceFor(most);
  std::memcpy(at, first_ ? kFirstObjectOpening.data() : kObjectOpening.data(),
              kObjectOpening.size());
  at += kObjectOpening.size();
  first_ = false;
  for (size_t i = 0; i < texts.size(); ++i) {
    std::memcpy(at, heads[i].data(), heads[i].size());
    at = writeJsonString(texts[i], at + heads[i].size());
  }
  *at++ = '}';
  buffer_.used(at);
}

void CardJsonWriter::finish() { buffer_.append(first_ ? "[]\n" : "\n]\n"); }

std::string cardsToJson(const std::vector<Card>& cards) {
  CardJsonWriter writer;
  for (const Card& card : cards) writer.add(card);
  writer.finish();
  return std::string(writer.text());
}

Status cardsFromJson(std::string_view utf8, std::vector<Card>& cards) {
  cards.clear();
  QJsonParseError parse;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())), &parse);
  if (parse.error != QJsonParseError::NoError)
    return Status::failure("not JSON at byte " + std::to_string(parse.offset) + ": " +
                           parse.errorString().toStdString());
  if (!document.isArray()) return Status::failure("the input is not a JSON array");
  const QJsonArray array = document.array();
  std::vector<Card> read;
  read.reserve(static_cast<size_t>(array.size()));
  for (const QJsonValue& value : array) {
    Card& card = read.emplace_back();
    if (Status made = cardFromJson(value, read.size(), card); !made.ok()) return made;
  }
  cards = std::move(read);
  return Status::success();
}

}  // namespace vardelo::cli
