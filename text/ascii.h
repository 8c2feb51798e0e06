#pragma once

#include <string>
#include <string_view>

namespace vardelo {

// The byte, as its small letter when it is an ASCII capital; every other byte stays as it is,
// so that the code page's letters and UTF-8 sequences pass unchanged.
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The text with its ASCII capitals as small letters.
std::string lowerAscii(std::string_view text);

// The text without the spaces and tabs around it. Inline, and a look at each end rather than
// a search: it is asked of every short word of every line of an import.
constexpr std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace vardelo
