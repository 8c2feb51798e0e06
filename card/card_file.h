#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/status.h"
#include "system/text_file.h"
#include "text/ansi_text.h"

namespace vardelo {

// Why a card file gave the cards it gave.
enum class CardFileState {
  Read,        // the file was read; it may hold no card at all
  Missing,     // there is no file at the path
  Unreadable,  // something is there but cannot be read: a folder, no permission ...
};

// The cards of a card file as stored: the file's bytes, held once, and each title and its
// body, both encoded, as views into them, in file order.
struct CardFileContent {
  std::shared_ptr<const std::string> bytes;  // what the views look into
  std::vector<AnsiView> titles;
  std::vector<AnsiView> bodies;
  CardFileState state = CardFileState::Read;
  Status status = Status::success();  // a failure when the file was not read
};

// A card as a card file holds it: its title and body, seen in the bytes of the file.
struct StoredCardView {
  AnsiView title;
  AnsiView body;
};

// Reads a card file one card at a time, for a reader that need not hold them all. Every pair
// of lines is one card, to the end of the file, so that a later save keeps every line;
// after an odd number of lines the last title gets an empty body.
// The file is read a block at a time, so that only a block of it is held.
class CardFileReader {
 public:
  explicit CardFileReader(size_t blockSize = TextFileStream::kBlockSize) : lines_(blockSize) {}
  // Fails when the file cannot be read.
  Status open(const AnsiText& path) { return lines_.open(path); }
  // A failure when the file could not be opened, or could not be read to its end.
  const Status& status() const { return lines_.status(); }
  // The next card, valid until the next call; none at the end of the file, and none when a
  // read fails on the way, which status() then says.
  std::optional<StoredCardView> next();

 private:
  TextFileStream lines_;
};

// Every card of a card file, read as CardFileReader reads them, with no copy of a line. A
// file of zero bytes holds no card. A file that is missing or cannot be read gives one card
// with an empty title and body, its state saying why.
CardFileContent readCardFile(const AnsiText& path);

// Replaces the file by every title and body, each followed by CR LF, by atomic replacement;
// no cards give a file of zero bytes. When the lists differ in length or a line holds a line
// feed, the write is refused and the old file left as it was, as the new one would not read
// back the same; a carriage return reads back as it was, even at the end of a line.
Status writeCardFile(const AnsiText& path, std::span<const AnsiView> titles,
                     std::span<const AnsiView> bodies);
// The same, from titles and bodies held as texts of their own rather than views.
Status writeCardFile(const AnsiText& path, std::span<const AnsiText> titles,
                     std::span<const AnsiText> bodies);

}  // namespace vardelo
