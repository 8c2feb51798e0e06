#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace vardelo {

// What one byte of a text becomes in another form (escaped, in UTF-8, folded): Room bytes
// at most, kept in a slot of Room so that one store of a fixed size writes them, whatever
// their number, and a text is written with no branch a byte.
template <size_t Room>
struct ByteForm {
  char bytes[Room];
  unsigned char size;
};

// A form for each of the 256 bytes of the code page.
template <size_t Room>
using ByteForms = std::array<ByteForm<Room>, 256>;

// The form of these bytes; they fit in Room.
template <size_t Room>
ByteForm<Room> byteForm(std::string_view bytes) {
  ByteForm<Room> form{};
  std::memcpy(form.bytes, bytes.data(), bytes.size());
  form.size = static_cast<unsigned char>(bytes.size());
  return form;
}

// Writes a text through the forms at out, which has room for Room bytes a byte of the text;
// gives the end of what it wrote.
template <size_t Room>
char* writeForms(const ByteForms<Room>& forms, std::string_view text, char* out) {
  for (const char c : text) {
    const ByteForm<Room>& form = forms[static_cast<unsigned char>(c)];
    std::memcpy(out, form.bytes, Room);
    out += form.size;
  }
  return out;
}

}  // namespace vardelo
