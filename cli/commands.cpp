#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "card/codec.h"
#include "card/csv_cards.h"
#include "card/vcard_writer.h"
#include "cli/card_json.h"
#include "cli/card_output.h"
#include "cli/standard_streams.h"
#include "platform/file_system.h"

namespace vardelo::cli {

int runDump(const AnsiText& path, const AnsiText& key) {
  CardJsonWriter json;
  CommandOutput output(std::nullopt);
  return writeEveryCard(path, key, json, output);
}

int runExport(const AnsiText& path, const AnsiText& key, InterchangeFormat format,
              const std::optional<AnsiText>& output) {
  if (output && files::sameFile(path, *output)) {
    complain("OUT is the card file " + toUtf8(path) + " itself, which is left as it was");
    return kFailure;
  }
  CsvCardWriter csv;
  VCardWriter vcard(format == InterchangeFormat::VCard3 ? VCardVersion::V3 : VCardVersion::V4);
  CommandOutput out(output);
  return writeEveryCard(
      path, key, format == InterchangeFormat::Csv ? static_cast<CardWriter&>(csv) : vcard, out);
}

int runBuild(const AnsiText& path, const AnsiText& key) {
  std::string error;
  const std::optional<std::string> input = readAll(stdin, error);
  if (!input) {
    complain("cannot read the standard input: " + error);
    return kFailure;
  }
  const std::optional<std::vector<Card>> cards = cardsFromJson(*input, error);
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
