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
  const CardFileContent content = readCardFile(path);
  if (content.state != CardFileState::Read) {
    complain("cannot read " + toUtf8(path) + ": " + content.error);
    return kFailure;
  }
  std::vector<Card> cards;
  cards.reserve(content.titles.size());
  for (size_t i = 0; i < content.titles.size(); ++i)
    cards.push_back(Card::decoded(key, content.titles[i], content.bodies[i]));
  return writeStandardOutput(cardsToJson(cards));
}

int runBuild(const AnsiText& path, const AnsiText& key) {
  std::string error;
  const std::optional<std::vector<Card>> cards = cardsFromJson(readStandardInput(), error);
  if (!cards) {
    complain(error);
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
