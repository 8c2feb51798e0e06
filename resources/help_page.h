#pragma once

#include <string_view>

namespace vardelo {

// The help page as its source in resources/help/aide.html holds it: UTF-8, LF line ends.
std::string_view helpPageSource();

}  // namespace vardelo
