#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "card/contact.h"

namespace vardelo {

// The contacts of a vCard file, versions 4.0, 3.0 and 2.1 as phones and mail programs write
// them, in the order they come, each already fitted to the ten texts of a card.
std::vector<ReadContact> readVCards(std::string_view bytes);
// The same, each contact handed to take as it is read, and valid only during the call: a
// large file needs the memory of only one contact. The source fails when the bytes hold no
// vCard at all.
ContactSource readVCards(std::string_view bytes,
                         const std::function<void(const ReadContact&)>& take);

// Cuts the file into at most pieces runs of about the same size, each of whole vCards: a cut
// comes only where a vCard begins on the line after another ended, so that each run reads
// alone as it reads within the whole file. A small file is one run.
std::vector<std::string_view> vCardRuns(std::string_view bytes, size_t pieces);

}  // namespace vardelo
