/*
 * Reads a card file named on the command line, reports what is wrong with it, and sends its cards
 * through a CardWriter to standard output. writeEveryCard ties the steps together: read the whole
 * file, check it with the codec key, tell of the faults, then write. Messages go through complain
 * and Complaints, apart from the cards, so output sent on to another program holds no messages.
 */
#include "cli/card_output.h"

#include <unistd.h>

#include <string>

#include "card/card.h"
#include "card/codec.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "system/text_file.h"

namespace vardelo::cli {
namespace {

// Only the exact name "-" counts; a file of that name can still be given as "./-".
bool isStandardInput(const AnsiText& path) { return path == ansi("-"); }

// Where a line stands in its card.
std::string placeOf(size_t line) {
  return "line " + std::to_string(line) + " (the " + (line % 2 == 1 ? "name" : "body") +
         " of card " + std::to_string((line + 1) / 2) + ")";
}

std::string faultText(LineFault fault) {
  switch (fault) {
    case LineFault::CutShort:
      return "cut short: the file ends inside it";
    case LineFault::NotEncoded:
      return "not an encoded text";
    case LineFault::Undecodable:
      return "does not decode with the codec key: made with another key, or damaged";
    case LineFault::OutOfPlace:
      break;
  }
  return "a name where a body should be, or a body where a name should be: a line is missing "
         "before it, or one too many";
}

}  // namespace

std::string cardFileName(const AnsiText& path) {
  return isStandardInput(path) ? "the standard input" : toUtf8(path);
}

bool readNamedCardFile(const AnsiText& path, CardFileContent& cards) {
  std::string bytes;
  // On failure the reason is told here and cards is left untouched, so a caller has only to stop.
  const Status read =
      isStandardInput(path) ? readInput(STDIN_FILENO, bytes) : readInput(path, bytes);
  if (!read.ok()) {
    complain("cannot read " + cardFileName(path) + ": " + read.reason());
    return false;
  }
  cards = cardFileContent(std::move(bytes));
  return true;
}

void tellOfCheck(const std::string& name, const CardFileCheck& check) {
  // The verdicts about the file as a whole end with a single message; only Damaged goes on to the
  // separate lines.
  switch (check.verdict) {
    case CardFileVerdict::Sound:
      return;
    case CardFileVerdict::NotCardFile:
      complain(name + " is not a card file: its first line is not an encoded text");
      return;
    case CardFileVerdict::OtherKey:
      complain(name + " was made with another codec key: none of its names decodes with this one");
      return;
    case CardFileVerdict::TooManyCards:
      complain(name + " holds more than " + std::to_string(kMostCards) +
               " cards, the most a card file holds");
      return;
    case CardFileVerdict::Damaged:
      break;
  }
  Complaints lines;
  for (const DamagedLine& damaged : check.damaged)
    lines.add(name + ", " + placeOf(damaged.line) + ": " + faultText(damaged.fault));
  // Holds a line number, set when the last name has no body after it; it is told after the damaged
  // lines.
  if (check.nameWithoutBody)
    lines.add(name + ", " + placeOf(*check.nameWithoutBody) +
              ": the file ends after it, with no body: its lines do not pair up");
}

int writeEveryCard(const AnsiText& path, const AnsiText& key, CardWriter& writer,
                   const CardFilter& keep) {
  CardFileContent cards;
  if (!readNamedCardFile(path, cards)) return kFailure;
  const CodecKey codec(key);
  // The check covers the whole file before the first card is written, and writeCards takes its
  // result to know what can be shown.
  const CardFileCheck check = checkCardFile(cards, codec);
  tellOfCheck(cardFileName(path), check);
  const ExportReport report =
      writeCards(cards, check, codec, writer, {.send = writeStandardOutput, .keep = keep});
  // A failed status has not been told of yet, so its reason is said here. Faults of the card file
  // itself were told by tellOfCheck, and below they only decide the exit status.
  if (!report.status.ok()) {
    complain(report.status.reason());
    return kFailure;
  }
  return report.done() ? kSuccess : kFailure;
}

}  // namespace vardelo::cli
