// Lists of the program's texts, written in the tests as UTF-8 literals.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "text/ansi_text.h"

namespace vardelo::test {

inline std::vector<AnsiText> ansiTexts(std::initializer_list<std::string_view> utf8) {
  std::vector<AnsiText> texts;
  for (const std::string_view text : utf8) texts.push_back(ansi(text));
  return texts;
}

}  // namespace vardelo::test
