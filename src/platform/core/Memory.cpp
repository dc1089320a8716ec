#include "platform/core/Memory.h"

#include <cstdlib>  // defines __GLIBC__, which nothing above has

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sv::Memory {

void ReturnFreed() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void HandBackLargeBlocks() {
#if defined(__GLIBC__)
  constexpr int kLarge = 64 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLarge);
  mallopt(M_TRIM_THRESHOLD, kLarge);
#endif
}

}  // namespace sv::Memory
