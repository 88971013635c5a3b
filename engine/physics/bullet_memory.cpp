// The free lists behind Bullet's allocator.
#include "engine/physics/internal/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>

// Sanitizer builds leave Bullet on malloc, so that a stale pointer into a freed Bullet object is
// still caught there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define HUSHRUN_BULLET_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define HUSHRUN_BULLET_POOL 0
#endif
#endif
#ifndef HUSHRUN_BULLET_POOL
#define HUSHRUN_BULLET_POOL 1
#endif

namespace engine {

namespace {

// Size classes are powers of two from 32 bytes to 256 KB; larger blocks go straight to malloc.
constexpr int kClasses = 14;
constexpr size_t kSmallest = 32;
// Ahead of each block: its class, and a tag that tells the pool's blocks from others.
constexpr size_t kHeader = 16;
constexpr uint32_t kTag = 0x48555348u;
constexpr uint32_t kLarge = 0xffffffffu;

struct Header {
    uint32_t tag;
    uint32_t sizeClass;
    uint64_t unused;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* gFree[kClasses] = {};
long gSystemAllocations = 0;

uint32_t ClassOf(size_t n) {
    size_t size = kSmallest;
    for (uint32_t k = 0; k < static_cast<uint32_t>(kClasses); ++k, size <<= 1)
        if (n <= size) return k;
    return kLarge;
}

[[maybe_unused]] void* PoolAlloc(size_t size) {
    const size_t n = size + kHeader;
    const uint32_t k = ClassOf(n);
    Header* h = nullptr;
    if (k != kLarge && gFree[k]) {
        h = reinterpret_cast<Header*>(gFree[k]);
        gFree[k] = gFree[k]->next;
    } else {
        h = static_cast<Header*>(std::malloc(k == kLarge ? n : kSmallest << k));
        if (!h) return nullptr;
        ++gSystemAllocations;
    }
    h->tag = kTag;
    h->sizeClass = k;
    return reinterpret_cast<char*>(h) + kHeader;
}

[[maybe_unused]] void PoolFree(void* p) {
    if (!p) return;
    auto* h = reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
    if (h->tag != kTag) {
        // Not ours (made before the pool was installed).
        std::free(p);
        return;
    }
    h->tag = 0;
    if (h->sizeClass == kLarge) {
        std::free(h);
        return;
    }
    auto* f = reinterpret_cast<FreeBlock*>(h);
    f->next = gFree[h->sizeClass];
    gFree[h->sizeClass] = f;
}

// Blocks made up front in each of the smaller classes: a level's contacts start and end in
// bursts (a pile of crates settling), and a burst past the peak seen so far should still find
// its algorithms' and pair caches' blocks ready.
// Ragdolls that come to rest keep their pairs with the ground and each other for the rest of
// the level, so a level with many strikes holds more blocks live than a burst does.
// The solver's arrays grow at each new peak of joints and contacts (two ragdolls tumbling at
// once): a few blocks of the larger classes take those growths.
// About 3.7 MB in all.
constexpr int kPrewarmClasses = 12;  // 32 bytes to 64 KB
constexpr int kPrewarmBlocks[kPrewarmClasses] = {1024, 1024, 1024, 1024, 1024, 1024,
                                                 128,  128,  8,    8,    8,    8};

[[maybe_unused]] void Prewarm() {
    for (uint32_t k = 0; k < static_cast<uint32_t>(kPrewarmClasses); ++k) {
        for (int i = 0; i < kPrewarmBlocks[k]; ++i) {
            auto* h = static_cast<Header*>(std::malloc(kSmallest << k));
            if (!h) return;
            ++gSystemAllocations;
            auto* f = reinterpret_cast<FreeBlock*>(h);
            f->next = gFree[k];
            gFree[k] = f;
        }
    }
}

void Install() {
#if HUSHRUN_BULLET_POOL
    btAlignedAllocSetCustom(PoolAlloc, PoolFree);
#endif
}

// Before main, so that no Bullet block predates the pool.
const bool gInstalled = [] {
#if HUSHRUN_BULLET_POOL
    Prewarm();
#endif
    Install();
    return true;
}();

}  // namespace

void InstallBulletMemoryPool() {
    static const bool once = [] {
        Install();
        return gInstalled;
    }();
    (void)once;
}

long BulletPoolSystemAllocations() {
    return gSystemAllocations;
}

}  // namespace engine
