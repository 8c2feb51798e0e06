#pragma once

#include <functional>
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
  std::shared_ptr<const void> holder;  // what holds the bytes, for as long as the views live
  std::string_view bytes;              // the file's bytes: what the views look into
  // Where the bytes are a file's pages, lets go of a part read through, to be read in again
  // from the file when looked at once more; empty where they are in memory.
  std::function<void(std::string_view part)> letGo;
  std::vector<AnsiView> titles;
  std::vector<AnsiView> bodies;
  size_t lines = 0;  // how many lines the file has: twice the cards, or one less
  CardFileState state = CardFileState::Read;
  Status status = Status::success();  // a failure when the file was not read
};

// Every card of a card file, with no copy of a line: every pair of lines is one card, to the
// end of the file, so that a later save keeps every line; after an odd number of lines the
// last title gets an empty body. A file of zero bytes holds no card. A file that is missing
// or cannot be read gives one card with an empty title and body, its state saying why. The
// file is mapped, and gone through with its pages let go behind, so that even a large one is
// never in memory whole; it must keep its length while its cards are held, as it does
// under every writer of card files, which put a new file in its place.
CardFileContent readCardFile(const AnsiText& path);
// The same for a reader that does its own work on each card in the same pass, before the
// pages the card lies in are let go: visit is given the content as read so far, whose last
// card is the one to work on (its body, if any, is read), and says whether to read on. When it
// says no, the content ends with that card.
using CardVisitor = std::function<bool(const CardFileContent& sofar)>;
CardFileContent readCardFile(const AnsiText& path, const CardVisitor& visit);

// The same of the bytes of a card file read elsewhere (from a pipe, say).
CardFileContent cardFileContent(std::string bytes);
CardFileContent cardFileContent(std::shared_ptr<const InputBytes> input);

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
