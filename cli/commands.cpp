#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"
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

ShownCard shownCard(const AnsiText& key, const AnsiText& title, const AnsiText& body) {
  ShownCard card;
  card[0] = decodedOrKept(key, title);
  const auto slots = fieldSplit(decodedOrKept(key, body), kBodySeparator);
  for (size_t i = 0; i < kBodyFieldCount; ++i) card[i + 1] = slots[i];
  return card;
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
  std::vector<ShownCard> cards;
  cards.reserve(content.titles.size());
  for (size_t i = 0; i < content.titles.size(); ++i)
    cards.push_back(shownCard(key, content.titles[i], content.bodies[i]));
  return writeStandardOutput(cardsToJson(cards));
}

int runBuild(const AnsiText& path, const AnsiText& key) {
  std::string error;
  const std::optional<std::vector<ShownCard>> cards = cardsFromJson(readStandardInput(), error);
  if (!cards) {
    complain(error);
    return kFailure;
  }
  std::vector<AnsiText> titles, bodies;
  titles.reserve(cards->size());
  bodies.reserve(cards->size());
  for (size_t c = 0; c < cards->size(); ++c) {
    const ShownCard& card = (*cards)[c];
    const std::span<const AnsiText> fields(card.begin() + 1, card.end());
    // A separator inside a field would move every later field on by one when read back.
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].find(kBodySeparator) != AnsiText::npos) {
        complain("card " + std::to_string(c + 1) + ", \"" + std::string(kCardKeys[i + 1]) +
                 "\" holds \"\xC2\xB6\", which separates the fields of a card");
        return kFailure;
      }
    }
    // A card without a name could be neither found nor told from the blank entry of a
    // missing file.
    if (card[0].find_first_not_of(' ') == AnsiText::npos) {
      complain("card " + std::to_string(c + 1) + " has no name");
      return kFailure;
    }
    titles.push_back(codedOrKept(key, card[0]));
    bodies.push_back(codedOrKept(key, joinBody(fields)));
  }
  if (std::optional<std::string> failure = writeCardFile(path, titles, bodies)) {
    complain("cannot write " + toUtf8(path) + ": " + *failure);
    return kFailure;
  }
  return kSuccess;
}

}  // namespace vardelo::cli
