/*
 * Adjusts glibc's malloc; both methods do nothing where M_MMAP_THRESHOLD is undefined.
 */
#include "engine/platform/Allocator.h"

#if defined(__linux__)
#include <malloc.h>
#endif

namespace engine {

void Allocator::Configure() {
#if defined(M_MMAP_THRESHOLD)
    // glibc's starting value, now kept.
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

void Allocator::ReleaseFree() {
#if defined(M_MMAP_THRESHOLD)
    // Zero asks for no spare padding at the heap's top.
    malloc_trim(0);
#endif
}

}  // namespace engine
