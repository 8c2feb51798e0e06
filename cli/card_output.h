#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "card/card_writer.h"
#include "card/decoded_card_reader.h"
#include "system/status.h"
#include "system/text_file.h"
#include "text/ansi_text.h"

namespace vardelo::cli {

// Where a command's output goes: standard output as it comes, or a file put in place whole
// once all of it has come, and left as it was when the command fails before.
class CommandOutput {
 public:
  // Standard output, or the file when there is one.
  explicit CommandOutput(const std::optional<AnsiText>& file);
  // Sends bytes on; fails when standard output cannot take them.
  Status send(std::string_view bytes);
  // After the last send: the file put in place, or a failure when it cannot be.
  Status finish();
  // What became of the output of a command that stopped before its end.
  std::string whenCutShort() const;

 private:
  std::optional<AnsiText> path_;
  std::optional<AtomicFileWriter> file_;
};

// Which cards of a card file a command writes out: true for a card to write. An empty
// filter writes every card.
using CardFilter = std::function<bool(const CardTextViews&)>;

// Writes every card of a card file that keep accepts through the writer to the output, in file
// order, naming on standard error each card that does not decode, and gives the exit status:
// failure when the file cannot be read to its end, the output cannot be written, or a card did
// not decode (it is written as stored, as the card window shows it).
int writeEveryCard(const AnsiText& path, const AnsiText& key, CardWriter& writer,
                   CommandOutput& output, const CardFilter& keep = nullptr);

}  // namespace vardelo::cli
