// Stands in for the vCard reader until it comes: no contact is read.
#include "card/vcard_reader.h"

namespace vardelo {

std::vector<ReadContact> readVCards(std::string_view) { return {}; }

}  // namespace vardelo
