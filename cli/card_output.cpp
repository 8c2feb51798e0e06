#include "cli/card_output.h"

#include "card/codec.h"
#include "card/decoded_card_reader.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"

namespace vardelo::cli {
namespace {

// Ends a command that failed, saying why.
int failed(const Status& status) {
  complain(status.reason());
  return kFailure;
}

}  // namespace

CommandOutput::CommandOutput(const std::optional<AnsiText>& file) : path_(file) {
  if (path_) file_.emplace(*path_);
}

Status CommandOutput::send(std::string_view bytes) {
  if (!file_) return writeStandardOutput(bytes);
  file_->write(bytes);
  return Status::success();
}

Status CommandOutput::finish() {
  if (!file_) return Status::success();
  const Status written = file_->commit();
  return written.ok() ? written
                      : Status::failure("cannot write " + toUtf8(*path_) + ": " + written.reason());
}

std::string CommandOutput::whenCutShort() const {
  return path_ ? toUtf8(*path_) + " is left as it was" : "the output is cut short";
}

int writeEveryCard(const AnsiText& path, const AnsiText& key, CardWriter& writer,
                   CommandOutput& output, const CardFilter& keep) {
  DecodedCardReader reader{CodecKey(key)};
  if (const Status opened = reader.open(path); !opened.ok()) {
    complain("cannot read " + toUtf8(path) + ": " + opened.reason());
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
      if (const Status sent = output.send(writer.text()); !sent.ok()) return failed(sent);
      writer.clear();
    }
  }
  if (!reader.status().ok()) {
    // What was sent stands, but it is not the whole file: the output is left unended.
    if (const Status sent = output.send(writer.text()); !sent.ok()) return failed(sent);
    complain("cannot read " + toUtf8(path) + " to its end, " + output.whenCutShort() + ": " +
             reader.status().reason());
    return kFailure;
  }
  writer.finish();
  if (const Status sent = output.send(writer.text()); !sent.ok()) return failed(sent);
  if (const Status finished = output.finish(); !finished.ok()) return failed(finished);
  return allRead ? kSuccess : kFailure;
}

}  // namespace vardelo::cli
