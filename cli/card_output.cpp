#include "cli/card_output.h"

#include "card/codec.h"
#include "card/decoded_card_reader.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"

namespace vardelo::cli {

CommandOutput::CommandOutput(const std::optional<AnsiText>& file) : path_(file) {
  if (path_) file_.emplace(*path_);
}

bool CommandOutput::send(std::string_view bytes) {
  if (!file_) return writeStandardOutput(bytes);
  file_->write(bytes);
  return true;
}

bool CommandOutput::finish() {
  if (!file_) return true;
  if (const std::optional<std::string> failure = file_->commit()) {
    complain("cannot write " + toUtf8(*path_) + ": " + *failure);
    return false;
  }
  return true;
}

std::string CommandOutput::whenCutShort() const {
  return path_ ? toUtf8(*path_) + " is left as it was" : "the output is cut short";
}

int writeEveryCard(const AnsiText& path, const AnsiText& key, CardWriter& writer,
                   CommandOutput& output, const CardFilter& keep) {
  DecodedCardReader reader{CodecKey(key)};
  if (!reader.open(path)) {
    complain("cannot read " + toUtf8(path) + ": " + reader.error());
    return kFailure;
  }
  // Each card is sent on as it is read, so that only a block of the file and one card are
  // held.
  constexpr size_t kSendAt = 1 << 16;
  bool allRead = true;
  for (size_t number = 1; const CardTextViews* texts = reader.next(); ++number) {
    if (!reader.nameRead() || !reader.bodyRead()) {
      complain("card " + std::to_string(number) + ": its " + (reader.nameRead() ? "body" : "name") +
               (reader.nameRead() || reader.bodyRead() ? "" : " and body") +
               " cannot be decoded: made with another key, or damaged");
      allRead = false;
    }
    if (keep && !keep(*texts)) continue;
    writer.add(*texts);
    if (writer.text().size() >= kSendAt) {
      if (!output.send(writer.text())) return kFailure;
      writer.clear();
    }
  }
  if (!reader.error().empty()) {
    // What was sent stands, but it is not the whole file: the output is left unended.
    if (!output.send(writer.text())) return kFailure;
    complain("cannot read " + toUtf8(path) + " to its end, " + output.whenCutShort() + ": " +
             reader.error());
    return kFailure;
  }
  writer.finish();
  if (!output.send(writer.text()) || !output.finish()) return kFailure;
  return allRead ? kSuccess : kFailure;
}

}  // namespace vardelo::cli
