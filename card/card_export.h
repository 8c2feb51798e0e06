#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "card/card_file.h"
#include "card/card_file_check.h"
#include "card/card_writer.h"
#include "card/codec.h"
#include "card/csv_cards.h"
#include "card/decoded_card_reader.h"
#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// The formats cards go out in to other programs.
enum class ExportFormat { VCard4, VCard3, VCard21, Csv };

struct ExportOptions {
  ExportFormat format = ExportFormat::VCard4;
  CsvHeader header = CsvHeader::Arabic;  // for CSV
};

// What an export did.
struct ExportReport {
  Status status = Status::success();  // a failure when the card file could not be read or
                                      // the output not written; the output is then unchanged
  CardFileCheck check;                // what the card file's lines said of it
  size_t written = 0;                 // cards written
  bool done() const { return status.ok() && check.sound(); }
};

// Writes every card of a card file, in its order, in the format, into the file at out, which
// is replaced whole once every card is written. It is left as it was on every failure: a
// card file that cannot be read, one that is not sound (each of its cards could not be given
// as it was made), out being the card file itself, and a write that fails. Only a block of
// the output is held at a time. The tool and the window both export through here.
ExportReport exportCardFile(const AnsiText& path, const CodecKey& key, const ExportOptions& options,
                            const AnsiText& out);
// The same of a card file read already, from a pipe say: out cannot be it. Its state is Read.
ExportReport exportCards(const CardFileContent& cards, const CodecKey& key,
                         const ExportOptions& options, const AnsiText& out);

// The writer of a format.
std::unique_ptr<CardWriter> exportWriter(const ExportOptions& options);

// One pass over a card file, as an export and the tool's dump make it.
struct CardPass {
  // Takes the output, a block at a time; its failure ends the pass.
  std::function<Status(std::string_view bytes)> send;
  // Which cards are written: true for one to write; none, every card.
  std::function<bool(const CardTextViews&)> keep = nullptr;
};

// Writes each card of a card file that the pass keeps through the writer, in file order, and
// sends what the writer gathers on as it grows; check is the file's, made by the caller,
// which tells of it first. A card file that is Damaged is written as the card window shows
// it (a line that does not decode as stored); one whose cards cannot be shown at all (not a
// card file, another key, too many cards) writes nothing.
ExportReport writeCards(const CardFileContent& cards, const CardFileCheck& check,
                        const CodecKey& key, CardWriter& writer, const CardPass& pass);

}  // namespace vardelo
