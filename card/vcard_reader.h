#pragma once

#include <string_view>
#include <vector>

#include "card/contact.h"

namespace vardelo {

// The contacts of a vCard file, versions 4.0, 3.0 and 2.1 as phones and mail programs write
// them, in the order they come, each already fitted to the ten texts of a card.
std::vector<ReadContact> readVCards(std::string_view bytes);

}  // namespace vardelo
