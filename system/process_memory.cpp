#include "system/process_memory.h"

#include <malloc.h>

namespace vardelo {

void reuseFreedMemory() {
  constexpr int kKept = 8 << 20;
  // One pool for every thread: memory one frees, another can use.
  mallopt(M_ARENA_MAX, 1);
  // Blocks up to this size come from the pool, and go back to it when freed ...
  mallopt(M_MMAP_THRESHOLD, kKept);
  // ... which keeps this much free before it hands any back.
  mallopt(M_TRIM_THRESHOLD, kKept);
}

}  // namespace vardelo
