#include "cli/card_output.h"

#include <string>

#include "card/codec.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"

namespace vardelo::cli {

void complainOfUndecodedCard(size_t number, bool nameRead, bool bodyRead) {
  complain("card " + std::to_string(number) + ": its " + (nameRead ? "body" : "name") +
           (nameRead || bodyRead ? "" : " and body") +
           " cannot be decoded: made with another key, or damaged");
}

int writeEveryCard(const AnsiText& path, const AnsiText& key, CardWriter& writer,
                   const CardFilter& keep) {
  const CardPass pass{.send = writeStandardOutput,
                      .keep = keep,
                      .undecoded = complainOfUndecodedCard,
                      .whenCutShort = "the output is cut short"};
  const ExportReport report = writeCards(path, CodecKey(key), writer, pass);
  if (!report.status.ok()) {
    complain(report.status.reason());
    return kFailure;
  }
  return report.undecoded.empty() ? kSuccess : kFailure;
}

}  // namespace vardelo::cli
