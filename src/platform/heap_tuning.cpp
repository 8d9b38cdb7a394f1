#include "platform/heap_tuning.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's version

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarnwell::platform {

void KeepFrameSizedBlocksForReuse() {
#if defined(__GLIBC__)
  // Setting either threshold also stops glibc's own adjustment of both, which is
  // what made the cost depend on the order of frees.
  constexpr int kMmapThreshold = 32 << 20;
  constexpr int kTrimThreshold = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

}  // namespace tarnwell::platform
