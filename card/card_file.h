#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ansi_text.h"

namespace vardelo {

// Why a card file gave the cards it gave.
enum class CardFileState {
  Read,        // the file was read; it may hold no card at all
  Missing,     // there is no file at the path
  Unreadable,  // something is there but cannot be read: a folder, no permission ...
};

// The cards of a card file as stored: each title and its body, both encoded, in file order.
struct CardFileContent {
  std::vector<AnsiText> titles;
  std::vector<AnsiText> bodies;
  CardFileState state = CardFileState::Read;
  std::string error;  // the system's reason when the file was not read, in UTF-8
};

// Every pair of lines is one card, to the end of the file, so that a later save keeps every
// line; after an odd number of lines the last title gets an empty body. A file of zero
// bytes holds no card. A file that is missing or cannot be read gives one card with an
// empty title and body, its state saying why.
CardFileContent readCardFile(const AnsiText& path);

// Replaces the file by every title and body, each followed by CR LF, by atomic replacement;
// no cards give a file of zero bytes. Refused, and the old file kept, when the lists differ
// in length or a line holds a line break, as the file would not read back the same.
// Empty on success, else the reason in UTF-8.
std::optional<std::string> writeCardFile(const AnsiText& path, std::span<const AnsiText> titles,
                                         std::span<const AnsiText> bodies);

}  // namespace vardelo
