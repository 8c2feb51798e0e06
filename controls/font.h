#pragma once

#include <string>

namespace vardelo {

// A font by family and size in points; the Arabic character set is always meant.
struct Font {
  std::string family;  // empty: the window's default font
  double points = 0;   // 0: the default size
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace vardelo
