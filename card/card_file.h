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
  size_t lines = 0;  // how many lines the file has: twice the cards, or one less
  CardFileState state = CardFileState::Read;
  Status status = Status::success();  // a failure when the file was not read
};

// Every card of a card file, with no copy of a line: every pair of lines is one card, to the
// end of the file, so that a later save keeps every line; after an odd number of lines the
// last title gets an empty body. A file of zero bytes holds no card. A file that is missing
// or cannot be read gives one card with an empty title and body, its state saying why.
CardFileContent readCardFile(const AnsiText& path);
// The same of the bytes of a card file read elsewhere (from a pipe, say).
CardFileContent cardFileContent(std::string bytes);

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
