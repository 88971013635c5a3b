// Heap allocations in a benchmark program, counted at the malloc level (tests/support/
// alloc_counter.h, linked into every benchmark), so Bullet's and the GL driver's count too.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "support/alloc_counter.h"

namespace bench_support {
// Allocations by every thread since the program started.
inline long Allocations() {
    return alloc_count::Total();
}

// The timed loop of a steady-frame benchmark: one engine frame per iteration. Returns the heap
// allocations per frame (0 when no frame ran).
inline double StepFramesCountingAllocations(benchmark::State& state) {
    const long before = Allocations();
    long frames = 0;
    for (auto _ : state) {
        engine::Engine::Step();
        ++frames;
    }
    const long made = Allocations() - before;
    return frames ? static_cast<double>(made) / static_cast<double>(frames) : 0.0;
}
}  // namespace bench_support
