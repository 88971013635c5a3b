// Counts heap allocations in a benchmark program. Include it from exactly one file of the program:
// it replaces the global operator new.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> allocationCount{0};
// Allocations since the program started.
inline long Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}
}  // namespace bench_support

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    bench_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
