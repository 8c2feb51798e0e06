#pragma once

#include <functional>
#include <string>

#include "card/card_export.h"
#include "card/card_file.h"
#include "card/card_file_check.h"
#include "card/card_writer.h"
#include "text/ansi_text.h"

namespace vardelo::cli {

// Which cards of a card file a command writes out: true for a card to write. An empty
// filter writes every card.
using CardFilter = std::function<bool(const CardTextViews&)>;

// The card file a command reads, named on the command line: "-" is standard input, and any
// other name is read as the shell reads a file it is given (a pipe or a named pipe as well).
// False, said on standard error, when it cannot be read.
bool readNamedCardFile(const AnsiText& path, CardFileContent& cards);
// How messages name the card file of that name.
std::string cardFileName(const AnsiText& path);

// Says on standard error what the check of the card file found wrong, a line for each line at
// fault; nothing for a sound file.
void tellOfCheck(const std::string& name, const CardFileCheck& check);

// Writes every card of the card file named that keep accepts through the writer to standard
// output, in file order, as it goes, and gives the exit status. A file that is not sound is
// told of first: one whose cards cannot be shown writes nothing, a damaged one is written as
// the card window shows it; both fail. So does output that cannot be written.
int writeEveryCard(const AnsiText& path, const AnsiText& key, CardWriter& writer,
                   const CardFilter& keep = nullptr);

}  // namespace vardelo::cli
