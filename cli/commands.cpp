/*
 * Carries out dump, export and build. Dump, and export to standard output, hand a writer to
 * writeEveryCard and return its status; export to a file reads the cards first and checks the
 * target before exportCards writes. Build goes the other way: it parses and checks all of its JSON
 * input before it locks and writes the card file, so refused input leaves that file untouched.
 */
#include "cli/commands.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "card/card_list.h"
#include "card/codec.h"
#include "cli/card_json.h"
#include "cli/card_output.h"
#include "cli/standard_streams.h"
#include "system/file_lock.h"
#include "system/file_system.h"
#include "system/text_file.h"

namespace vardelo::cli {
namespace {

// Why a card of the input cannot be stored, after "card N".
std::string refusalText(const CardRefusal& refusal) {
  const std::string text = "\"" + std::string(kCardKeys[static_cast<size_t>(refusal.text)]) + "\"";
  switch (refusal.why) {
    case Refusal::BlankName:
      return "has no name";
    case Refusal::HoldsSeparator:
      return "has " + text + " holding \"\xC2\xB6\", which separates the fields of a card";
    case Refusal::LooksEncoded:
      return "has " + text +
             " beginning and ending with the codec's wrapper, which would be read back as "
             "encoded";
    case Refusal::NameTaken:
      return "has the name of an earlier card: only the later one could be shown";
    // Leaves the switch for the return below it, which also gives the function a result on its
    // last path.
    case Refusal::FileFull:
      break;
  }
  return "is past the " + std::to_string(kMostCards) + " cards a card file holds";
}

// Whether an output named on the command line is standard output itself, which is written as
// it goes rather than replaced.
bool writesStandardOutput(const AnsiText& output) {
  for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"})
    if (output == ansi(name)) return true;
  return false;
}

}  // namespace

int runDump(const AnsiText& path, const AnsiText& key) {
  CardJsonWriter json;
  return writeEveryCard(path, key, json);
}

int runExport(const AnsiText& path, const AnsiText& key, const ExportOptions& options,
              const std::optional<AnsiText>& output) {
  // The writer made by exportWriter is a temporary that lives until writeEveryCard has returned.
  if (!output || writesStandardOutput(*output))
    return writeEveryCard(path, key, *exportWriter(options));
  CardFileContent cards;
  if (!readNamedCardFile(path, cards)) return kFailure;
  const std::string out = toUtf8(*output);
  // Replacing the card file with its own export would lose the cards. A path of "-" names no file
  // to compare.
  if (path != ansi("-") && files::sameFile(path, *output)) {
    complain(out + " is the card file " + toUtf8(path) + " itself, which is left as it was");
    return kFailure;
  }
  const ExportReport report = exportCards(cards, CodecKey(key), options, *output);
  tellOfCheck(cardFileName(path), report.check);
  // Damage found in the cards fails the export here even if status is fine.
  if (!report.check.sound()) {
    complain(out + " is left as it was");
    return kFailure;
  }
  if (!report.status.ok()) {
    complain(report.status.reason());
    return kFailure;
  }
  return kSuccess;
}

int runBuild(const AnsiText& path, const AnsiText& key) {
  InputBytes input;
  if (const Status read = input.open(STDIN_FILENO); !read.ok()) {
    complain("cannot read the standard input: " + read.reason());
    return kFailure;
  }
  std::vector<Card> cards;
  if (const Status parsed = cardsFromJson(input.bytes(), cards); !parsed.ok()) {
    complain(parsed.reason());
    return kFailure;
  }
  if (cards.size() > kMostCards) {
    complain("a card file holds at most " + std::to_string(kMostCards) + " cards, not " +
             std::to_string(cards.size()));
    return kFailure;
  }
  const CodecKey codec(key);
  CardList made(codec);
  made.startNew(path);
  made.reserve(cards.size());
  // Each card is checked against those already appended, so of two equal names the later is
  // refused. Numbers count from one: index 0 is "card 1".
  for (size_t c = 0; c < cards.size(); ++c) {
    const Card& card = cards[c];
    if (const std::optional<CardRefusal> refusal = made.refusal(card, std::nullopt)) {
      complain("card " + std::to_string(c + 1) + " " + refusalText(*refusal));
      return kFailure;
    }
    StoredCard stored = card.encoded(codec);
    made.append(stored.title, stored.body, card.name());
  }
  // The file is written under its lock, which a window saving into it waits for.
  FileLock lock;
  // Taken only once the input has passed, so a slow standard input doesn't hold up others; lock
  // then lasts until the function returns, past the write.
  if (const Status locked = lock.take(path); !locked.ok()) {
    complain("cannot lock " + toUtf8(path) + ": " + locked.reason());
    return kFailure;
  }
  if (const Status written = made.write(); !written.ok()) {
    complain("cannot write " + toUtf8(path) + ": " + written.reason());
    return kFailure;
  }
  return kSuccess;
}

}  // namespace vardelo::cli
