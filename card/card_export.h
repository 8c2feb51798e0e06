#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  size_t written = 0;                 // cards written
  std::vector<size_t> undecoded;      // cards, from 1, written as stored since they did not decode
};

// Told of each card that did not decode, by its place from 1, and whether its name and its
// body did.
using UndecodedCard = std::function<void(size_t number, bool nameRead, bool bodyRead)>;

// Writes every card of the card file at path, in its order, in the format, into the file at
// out, which is replaced whole once every card is written and left as it was on failure (out
// being the card file itself is one). Only a block of the card file and of the output are held
// at a time. The tool and the window both export through here.
ExportReport exportCardFile(const AnsiText& path, const CodecKey& key, const ExportOptions& options,
                            const AnsiText& out, const UndecodedCard& undecoded = nullptr);

// The writer of a format.
std::unique_ptr<CardWriter> exportWriter(const ExportOptions& options);

// One pass over a card file, as an export and the tool's dump make it.
struct CardPass {
  // Takes the output, a block at a time; its failure ends the pass.
  std::function<Status(std::string_view bytes)> send;
  // Which cards are written: true for one to write; none, every card.
  std::function<bool(const CardTextViews&)> keep = nullptr;
  UndecodedCard undecoded = nullptr;
  // What became of the output when the card file cannot be read to its end, for the reason.
  std::string whenCutShort;
};

// Writes each card of the card file at path that the pass keeps through the writer, in file
// order, and sends what the writer gathers on as it grows; a card that does not decode is
// written as stored, as the card window shows it. When the file cannot be read to its end,
// what was written is sent but the writer is not finished.
ExportReport writeCards(const AnsiText& path, const CodecKey& key, CardWriter& writer,
                        const CardPass& pass);

}  // namespace vardelo
