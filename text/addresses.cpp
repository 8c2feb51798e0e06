/*
 * Escapes UTF-8 byte by byte, so that "é" becomes "%C3%A9", and builds file addresses on that.
 */
#include "text/addresses.h"

namespace vardelo {

std::string percentEncoded(std::string_view utf8, std::string_view keep) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    // Unsigned, since a negative char shifted right would index before the start of kDigits.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~';
    if (unreserved || (byte != 0 && keep.find(c) != std::string_view::npos)) {
      out += c;
    } else {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0xF];
    }
  }
  return out;
}

std::string fileAddress(const AnsiText& path) {
  return "file://" + percentEncoded(toUtf8(path), "/");
}

}  // namespace vardelo
