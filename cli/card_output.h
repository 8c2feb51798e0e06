#pragma once

#include "card/card_export.h"
#include "card/card_writer.h"
#include "text/ansi_text.h"

namespace vardelo::cli {

// Which cards of a card file a command writes out: true for a card to write. An empty
// filter writes every card.
using CardFilter = std::function<bool(const CardTextViews&)>;

// Writes every card of a card file that keep accepts through the writer to standard output, in
// file order, as it goes, naming on standard error each card that does not decode, and gives
// the exit status: failure when the file cannot be read to its end, the output cannot be
// written, or a card did not decode (it is written as stored, as the card window shows it).
int writeEveryCard(const AnsiText& path, const AnsiText& key, CardWriter& writer,
                   const CardFilter& keep = nullptr);

// Names on standard error a card that did not decode.
void complainOfUndecodedCard(size_t number, bool nameRead, bool bodyRead);

}  // namespace vardelo::cli
