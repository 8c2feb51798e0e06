/*
 * Gathers output bytes in one heap block that grows on demand.
 */
#include "system/byte_buffer.h"

#include <algorithm>
#include <cstring>

namespace vardelo {

char* ByteBuffer::spaceFor(size_t more) {
  if (size_ + more > capacity_) {
    // From empty, a request for 10 bytes allocates 65546, since twice zero is less.
    const size_t capacity = std::max(2 * capacity_, size_ + more + (1 << 16));
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    // Frees the old block, so pointers handed out earlier become invalid.
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

void ByteBuffer::append(std::string_view bytes) {
  if (bytes.empty()) return;
  char* at = spaceFor(bytes.size());
  std::memcpy(at, bytes.data(), bytes.size());
  used(at + bytes.size());
}

}  // namespace vardelo
