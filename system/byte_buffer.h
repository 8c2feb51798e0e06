#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace vardelo {

// Bytes gathered for output. A writer writes straight into space that the buffer hands out;
// growing the buffer fills nothing, so a writer pays only for what it writes.
class ByteBuffer {
 public:
  // Space for at least more bytes after what has gathered. What is written there counts only
  // once used() is told where it ends.
  char* spaceFor(size_t more);
  // Adds the bytes written into that space, up to end, to what has gathered.
  void used(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
  void append(std::string_view bytes);
  // The bytes gathered since the last clear.
  std::string_view view() const { return {data_.get(), size_}; }
  void clear() { size_ = 0; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace vardelo
