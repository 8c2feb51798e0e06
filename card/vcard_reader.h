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
// large file is read with the room of one contact.
void readVCards(std::string_view bytes, const std::function<void(const ReadContact&)>& take);

// About how many contacts a vCard file holds, cheaply: the lines that begin one.
size_t countVCards(std::string_view bytes);

}  // namespace vardelo
