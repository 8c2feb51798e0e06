#pragma once

#include <array>
#include <string>

#include "card/card.h"

namespace vardelo {

// A card as other programs exchange it: its ten texts in UTF-8, in the order of the card
// window (name, info, mobile, phone1, phone2, fax, email1, email2, web, address).
using ContactTexts = std::array<std::string, kCardTextCount>;

// A contact read from another program's file, before it becomes a card.
struct ReadContact {
  ContactTexts texts;
  std::string problem;  // why it cannot become a card, in English; empty when it can
};

}  // namespace vardelo
