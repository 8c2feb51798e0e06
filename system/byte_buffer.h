#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace vardelo {

// Bytes gathered for output, written straight into room the buffer hands out: growing it
// fills nothing, so a writer pays only for what it writes.
class ByteBuffer {
 public:
  // Room for at least more bytes past what has gathered; what is written there counts
  // once used() is told where it ends.
  char* room(size_t more);
  // The bytes written into the room up to end now belong to what has gathered.
  void used(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
  void append(std::string_view bytes);
  // What has gathered since the last clear.
  std::string_view view() const { return {data_.get(), size_}; }
  void clear() { size_ = 0; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace vardelo
