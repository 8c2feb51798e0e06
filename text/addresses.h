#pragma once

#include <string>
#include <string_view>

#include "text/ansi_text.h"

namespace vardelo {

// utf8 with every byte percent-encoded but the unreserved characters of an address
// (letters, digits, "-", ".", "_", "~") and those in keep.
std::string percentEncoded(std::string_view utf8, std::string_view keep = {});

// The file: address of a local path, for the desktop's handler.
std::string fileAddress(const AnsiText& path);

}  // namespace vardelo
