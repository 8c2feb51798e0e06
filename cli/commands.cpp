#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "card/codec.h"
#include "cli/card_json.h"

namespace vardelo::cli {
namespace {

void complain(const std::string& message) {
  std::fprintf(stderr, "vardelo-cards: %s\n", message.c_str());
}

std::string readStandardInput() {
  std::string data;
  char chunk[1 << 16];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) data.append(chunk, n);
  return data;
}

// Writes everything or reports the failure: a full disk or a closed pipe is not a success.
int writeStandardOutput(std::string_view data) {
  if (std::fwrite(data.data(), 1, data.size(), stdout) != data.size() || std::fflush(stdout) != 0) {
    complain("cannot write the standard output");
    return kFailure;
  }
  return kSuccess;
}

}  // namespace

int runCodec(const AnsiText& key) {
  const AnsiText result = codeur(key, readStandardInput());
  if (result.empty()) {
    complain(
        "the codec failed: the input is empty, or it is an encoded text that is damaged or "
        "was made with another key");
    return kFailure;
  }
  return writeStandardOutput(result);
}

int runDump(const AnsiText& path, const AnsiText& key) {
  CardFileReader reader;
  if (!reader.open(path)) {
    complain("cannot read " + toUtf8(path) + ": " + reader.error());
    return kFailure;
  }
  // Each card is written out as it is read, so that only the file and one card are held.
  constexpr size_t kSendAt = 1 << 16;
  std::string out;
  out.reserve(2 * kSendAt);
  CardJsonWriter json(out);
  bool allRead = true;
  for (size_t number = 1; std::optional<StoredCard> card = reader.next(); ++number) {
    const bool nameRead = decodeInPlace(key, card->title);
    const bool bodyRead = decodeInPlace(key, card->body);
    if (!nameRead || !bodyRead) {
      complain("card " + std::to_string(number) + ": its " + (nameRead ? "body" : "name") +
               (nameRead || bodyRead ? "" : " and body") +
               " cannot be decoded: made with another key, or damaged");
      allRead = false;
    }
    json.add(Card::fromPlain(std::move(card->title), card->body));
    if (out.size() >= kSendAt) {
      if (writeStandardOutput(out) != kSuccess) return kFailure;
      out.clear();
    }
  }
  json.finish();
  if (writeStandardOutput(out) != kSuccess) return kFailure;
  return allRead ? kSuccess : kFailure;
}

int runBuild(const AnsiText& path, const AnsiText& key) {
  std::string error;
  const std::optional<std::vector<Card>> cards = cardsFromJson(readStandardInput(), error);
  if (!cards) {
    complain(error);
    return kFailure;
  }
  if (cards->size() > kMostCards) {
    complain("a card file holds at most " + std::to_string(kMostCards) + " cards, not " +
             std::to_string(cards->size()));
    return kFailure;
  }
  std::vector<AnsiText> titles, bodies;
  titles.reserve(cards->size());
  bodies.reserve(cards->size());
  for (size_t c = 0; c < cards->size(); ++c) {
    const Card& card = (*cards)[c];
    if (const std::optional<CardText> field = card.fieldHoldingSeparator()) {
      complain("card " + std::to_string(c + 1) + ", \"" +
               std::string(kCardKeys[static_cast<size_t>(*field)]) +
               "\" holds \"\xC2\xB6\", which separates the fields of a card");
      return kFailure;
    }
    if (card.hasBlankName()) {
      complain("card " + std::to_string(c + 1) + " has no name");
      return kFailure;
    }
    StoredCard stored = card.encoded(key);
    titles.push_back(std::move(stored.title));
    bodies.push_back(std::move(stored.body));
  }
  if (std::optional<std::string> failure = writeCardFile(path, titles, bodies)) {
    complain("cannot write " + toUtf8(path) + ": " + *failure);
    return kFailure;
  }
  return kSuccess;
}

}  // namespace vardelo::cli
