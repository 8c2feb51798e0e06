#pragma once

#include <string>
#include <string_view>

namespace vardelo {

// The bytes of a file another program wrote, made ready for a reader of UTF-8 text.
struct InputText {
  std::string_view text;      // the bytes, or their UTF-8 form in the caller's scratch
  std::string_view encoding;  // "UTF-16LE" or "UTF-16BE" when converted, else empty
};

// A UTF-16 file, known by its byte order mark, comes as UTF-8 made in scratch; a UTF-8 byte
// order mark is dropped; any other bytes are given as they are, for the reader to judge.
InputText inputText(std::string_view bytes, std::string& scratch);

}  // namespace vardelo
