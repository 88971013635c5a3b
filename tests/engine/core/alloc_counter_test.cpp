// The malloc-level allocation counter of tests and benchmarks: every allocation function counts
// once, on any thread, and each allocation lands on the side (engine or driver) that made it.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <thread>
#include <vector>

// Takes counter readings around allocations whose number is known. A Scope gives the counts since
// it was opened, split into total, engine and driver, while Total() is a running figure that needs
// no scope. Each test first asks Available() and skips itself when nothing would be counted. The
// tests share one sink, which the worker thread also writes, so that thread is joined before the
// test goes on.
extern "C" char* SDL_strdup(const char* s);
extern "C" void SDL_free(void* p);

namespace {

// Kept where the optimiser cannot see, so allocation pairs are not folded away.
void* volatile sink;

// The 64-byte alignment is above what plain operator new promises on common platforms, so new and
// delete of this type use the aligned overloads.
struct alignas(64) Wide {
    char bytes[64];
};

// Each make frees its block before it returns, so the cases stay independent of each other.
struct OneAllocation {
    const char* name;
    std::function<void()> make;
};

TEST(AllocCounterTest, EveryAllocationFunctionCountsOnceOnTheEngineSide) {
    if (!alloc_count::Available()) GTEST_SKIP() << "sanitizer build: allocations are not counted";
    const OneAllocation cases[] = {
        {"malloc",
         [] {
             sink = std::malloc(24);
             std::free(sink);
         }},
        {"calloc",
         [] {
             sink = std::calloc(3, 8);
             std::free(sink);
         }},
        {"aligned_alloc",
         [] {
             sink = std::aligned_alloc(64, 128);
             std::free(sink);
         }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             // On failure posix_memalign returns an error code and p stays null, which free
             // accepts.
             if (posix_memalign(&p, 32, 40) == 0) sink = p;
             std::free(p);
         }},
        {"memalign",
         [] {
             sink = memalign(16, 48);
             std::free(sink);
         }},
        {"new",
         [] {
             auto* p = new int(3);
             sink = p;
             delete p;
         }},
        {"new[]",
         [] {
             auto* p = new int[9];
             sink = p;
             delete[] p;
         }},
        {"aligned new",
         [] {
             auto* p = new Wide;
             sink = p;
             delete p;
         }},
        {"nothrow new",
         [] {
             auto* p = new (std::nothrow) double(1);
             sink = p;
             delete p;
         }},
        {"vector growth",
         [] {
             // An empty vector owns no block, so the first push_back makes the single allocation.
             std::vector<int> v;
             v.push_back(1);
             sink = v.data();
         }},
    };
    for (const OneAllocation& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened after SCOPED_TRACE, so what gtest stores for the trace stays out of the count.
        alloc_count::Scope scope;
        c.make();
        // Copied before the expectations run, so nothing they allocate can change the figures.
        alloc_count::Counts n = scope.Counted();
        EXPECT_EQ(n.total, 1);
        EXPECT_EQ(n.engine, 1);
        EXPECT_EQ(n.driver, 0);
    }
}

TEST(AllocCounterTest, ReallocCountsWhenItAllocatesNotWhenItFrees) {
    if (!alloc_count::Available()) GTEST_SKIP() << "sanitizer build: allocations are not counted";
    void* p = std::malloc(8);
    // Opened after the malloc, so only the growth from 8 to 4096 bytes is counted.
    alloc_count::Scope scope;
    p = std::realloc(p, 4096);
    sink = p;
    EXPECT_EQ(scope.Counted().total, 1);
    sink = std::realloc(p, 0);  // frees the block (glibc gives null back)
    std::free(sink);
    EXPECT_EQ(scope.Counted().total, 1);
}

TEST(AllocCounterTest, AllocationsInsideTheWindowLibraryAreTheDrivers) {
    if (!alloc_count::Available()) GTEST_SKIP() << "sanitizer build: allocations are not counted";
    alloc_count::Scope scope;
    // The test makes the call, but the block is allocated inside SDL, and that decides the side.
    char* copy = SDL_strdup("a string copied inside SDL");
    sink = copy;
    alloc_count::Counts n = scope.Counted();
    SDL_free(copy);
    EXPECT_EQ(n.driver, 1);
    EXPECT_EQ(n.engine, 0);
}

TEST(AllocCounterTest, OtherThreadsCountToo) {
    if (!alloc_count::Available()) GTEST_SKIP() << "sanitizer build: allocations are not counted";
    alloc_count::Scope scope;
    const long before = scope.Counted().total;
    std::thread t([] {
        for (int i = 0; i < 5; ++i) {
            sink = std::malloc(16);
            std::free(sink);
        }
    });
    // Joining first guarantees that all five allocations have happened before the counts are read.
    t.join();
    // Starting the thread allocates its state too; the worker's five are on top.
    EXPECT_GE(scope.Counted().total - before, 5);
    EXPECT_GE(scope.Counted().engine, 5);
}

TEST(AllocCounterTest, TheTotalRunsWithoutAScope) {
    if (!alloc_count::Available()) GTEST_SKIP() << "sanitizer build: allocations are not counted";
    // Earlier code has already moved the total, so only the difference means anything.
    const long before = alloc_count::Total();
    sink = std::malloc(10);
    std::free(sink);
    EXPECT_EQ(alloc_count::Total() - before, 1);
}

}  // namespace
