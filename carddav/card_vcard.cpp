#include "carddav/card_vcard.h"

#include <array>
#include <random>

#include "card/card_import.h"
#include "card/card_list.h"
#include "card/vcard_reader.h"
#include "card/vcard_syntax.h"

namespace vardelo {
namespace {

// The UID of the first vCard of a text; empty when it has none.
std::string uidOf(std::string_view vCard) {
  vcard::LineReader lines(vCard);
  std::string_view line;
  while (lines.next(line)) {
    const std::optional<vcard::ContentLine> content = vcard::splitContentLine(line);
    if (content && vcard::isWord(content->name, "uid")) return std::string(content->value);
    if (content && vcard::isWord(content->name, "end")) break;
  }
  return {};
}

// Whether a UID goes back to the server as it came: printable ASCII, which every reader keeps.
bool isPlainUid(std::string_view uid) {
  if (uid.empty()) return false;
  for (const char c : uid)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

}  // namespace

std::string vCardOf(const Card& card, std::string_view uid, VCardVersion version) {
  std::array<AnsiView, kCardTextCount> texts;
  for (size_t t = 0; t < kCardTextCount; ++t) texts[t] = card.texts[t];
  VCardWriter writer(version);
  writer.add(texts, uid);
  return std::string(writer.text());
}

IncomingCard cardOfVCard(std::string_view vCard, const CodecKey& key) {
  IncomingCard incoming;
  const std::vector<ReadContact> contacts = readVCards(vCard);
  if (contacts.empty()) {
    incoming.problem = "it holds no vCard";
    return incoming;
  }
  incoming.uid = uidOf(vCard);
  if (!isPlainUid(incoming.uid)) incoming.uid.clear();
  // Fitting a contact to a card needs no other card.
  CardList none(key);
  const PreparedContact prepared = CardImport(key, none).prepare(contacts.front());
  if (prepared.verdict.leftOut) {
    incoming.problem =
        !contacts.front().problem.empty() ? contacts.front().problem : "it holds no text at all";
    return incoming;
  }
  incoming.stored = {prepared.title, prepared.body};
  incoming.card = Card::decoded(key, prepared.title, prepared.body);
  return incoming;
}

std::string newUid() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string uid;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) uid += '-';
    uid += kHex[random() & 15];
  }
  return uid;
}

}  // namespace vardelo
