#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace vardelo {

// What one byte of a text becomes in another form (escaped, in UTF-8, folded): at most
// SlotSize bytes, stored in a slot of SlotSize bytes so that one copy of a fixed size writes
// them, whatever their number, and a text is written with no branch for each byte.
template <size_t SlotSize>
struct ByteForm {
  char bytes[SlotSize];
  unsigned char size;
};

// A form for each of the 256 bytes of the code page.
template <size_t SlotSize>
using ByteForms = std::array<ByteForm<SlotSize>, 256>;

// The form made of these bytes, which are at most SlotSize.
template <size_t SlotSize>
ByteForm<SlotSize> byteForm(std::string_view bytes) {
  ByteForm<SlotSize> form{};
  std::memcpy(form.bytes, bytes.data(), bytes.size());
  form.size = static_cast<unsigned char>(bytes.size());
  return form;
}

// Writes the form of each byte of a text at out, which has space for SlotSize bytes for each
// byte of the text; gives the end of what it wrote.
template <size_t SlotSize>
char* writeForms(const ByteForms<SlotSize>& forms, std::string_view text, char* out) {
  for (const char c : text) {
    const ByteForm<SlotSize>& form = forms[static_cast<unsigned char>(c)];
    std::memcpy(out, form.bytes, SlotSize);
    out += form.size;
  }
  return out;
}

}  // namespace vardelo
