#include "cli/commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "card/codec.h"
#include "card/decoded_card_reader.h"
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
// Straight to the descriptor, the texts being large: no copy through the stream's buffer.
int writeStandardOutput(std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      complain("cannot write the standard output");
      return kFailure;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return kSuccess;
}

}  // namespace

int printCards(const AnsiText& path, const AnsiText& key,
               const std::function<bool(const CardTextViews&)>& keep) {
  DecodedCardReader reader{CodecKey(key)};
  if (!reader.open(path)) {
    complain("cannot read " + toUtf8(path) + ": " + reader.error());
    return kFailure;
  }
  // Each card is written out as it is read, so that only a block of the file and one card
  // are held.
  constexpr size_t kSendAt = 1 << 16;
  CardJsonWriter json;
  bool allRead = true;
  for (size_t number = 1; const CardTextViews* texts = reader.next(); ++number) {
    if (!reader.nameRead() || !reader.bodyRead()) {
      complain("card " + std::to_string(number) + ": its " + (reader.nameRead() ? "body" : "name") +
               (reader.nameRead() || reader.bodyRead() ? "" : " and body") +
               " cannot be decoded: made with another key, or damaged");
      allRead = false;
    }
    if (!keep(*texts)) continue;
    json.add(*texts);
    if (json.text().size() >= kSendAt) {
      if (writeStandardOutput(json.text()) != kSuccess) return kFailure;
      json.clear();
    }
  }
  if (!reader.error().empty()) {
    // What was written stands, but it is not the whole file: the list is left unclosed.
    if (writeStandardOutput(json.text()) != kSuccess) return kFailure;
    complain("cannot read " + toUtf8(path) +
             " to its end, the output is cut short: " + reader.error());
    return kFailure;
  }
  json.finish();
  if (writeStandardOutput(json.text()) != kSuccess) return kFailure;
  return allRead ? kSuccess : kFailure;
}

int runDump(const AnsiText& path, const AnsiText& key) {
  return printCards(path, key, [](const CardTextViews&) { return true; });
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
  const CodecKey codec(key);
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
    StoredCard stored = card.encoded(codec);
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
