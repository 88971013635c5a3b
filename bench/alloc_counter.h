// Heap allocations in a benchmark program, counted at the malloc level (tests/support/
// alloc_counter.h, linked into every benchmark), so Bullet's and the GL driver's count too.
#pragma once

#include "support/alloc_counter.h"

namespace bench_support {
// Allocations by every thread since the program started.
inline long Allocations() {
    return alloc_count::Total();
}
}  // namespace bench_support
