#pragma once

#include <cstddef>
#include <vector>

#include "card/codec.h"
#include "card/csv_cards.h"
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

// Writes every card of the card file at path, in its order, in the format, into the file at
// out, which is replaced whole once every card is written and left as it was on failure. The
// tool and the window both export through here.
ExportReport exportCardFile(const AnsiText& path, const CodecKey& key, const ExportOptions& options,
                            const AnsiText& out);

}  // namespace vardelo
