// The size-class pool behind SQLite: each block carries a 16-byte header naming its class; a
// freed block goes on its class's list (linked through its own bytes) while the lists hold less
// than CACHE_LIMIT bytes, else back to malloc. An empty list falls back to malloc, so the pool
// never refuses memory that malloc would give.
#include "engine/prefs/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

// Sanitizer builds leave SQLite on malloc, so that a stale pointer into a freed block is still
// caught there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define HUSHRUN_SQLITE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define HUSHRUN_SQLITE_POOL 0
#endif
#endif
#ifndef HUSHRUN_SQLITE_POOL
#define HUSHRUN_SQLITE_POOL 1
#endif

namespace engine::sqlite_memory {

namespace {

constexpr std::size_t HEADER = 16;  // keeps blocks 16-byte aligned, as malloc's are
constexpr std::size_t SMALLEST = 32;
constexpr std::size_t LARGEST = 64 * 1024;  // bigger blocks come and go through malloc
constexpr std::size_t CACHE_LIMIT = 8u << 20;
constexpr std::uint32_t NO_CLASS = 0xffffffffu;

// Four classes per doubling (32, 40, 48, 56, 64, 80 ...): at most a quarter wasted per block.
constexpr int CountClasses() {
    int n = 0;
    for (std::size_t p = SMALLEST; p < LARGEST; p *= 2) n += 4;
    return n + 1;
}
constexpr int CLASSES = CountClasses();
constexpr std::array<std::size_t, CLASSES> MakeSizes() {
    std::array<std::size_t, CLASSES> sizes{};
    int i = 0;
    for (std::size_t p = SMALLEST; p < LARGEST; p *= 2)
        for (std::size_t q = 4; q < 8; ++q) sizes[static_cast<std::size_t>(i++)] = p * q / 4;
    sizes[static_cast<std::size_t>(i)] = LARGEST;
    return sizes;
}
constexpr std::array<std::size_t, CLASSES> SIZES = MakeSizes();

struct Header {
    std::uint32_t sizeClass;  // NO_CLASS: a big block of `bytes`
    std::uint32_t unused;
    std::uint64_t bytes;  // usable bytes
};
static_assert(sizeof(Header) == HEADER);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, CLASSES> lists{};
    std::size_t cached = 0;
};

Pool& GetPool() {
    static Pool pool;
    return pool;
}

Header* HeaderOf(void* block) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - HEADER);
}

std::uint32_t ClassOf(std::size_t bytes) {
    if (bytes > LARGEST) return NO_CLASS;
    return static_cast<std::uint32_t>(std::lower_bound(SIZES.begin(), SIZES.end(), bytes) -
                                      SIZES.begin());
}

std::size_t RoundUp8(std::size_t n) {
    return (n + 7) & ~std::size_t{7};
}

void* Fresh(std::uint32_t sizeClass, std::size_t usable) {
    auto* h = static_cast<Header*>(std::malloc(HEADER + usable));
    if (!h) return nullptr;
    h->sizeClass = sizeClass;
    h->unused = 0;
    h->bytes = usable;
    return reinterpret_cast<unsigned char*>(h) + HEADER;
}

std::atomic<bool> gInstalled{false};

// SQLite's hooks.
void* XMalloc(int n) {
    return Allocate(n);
}
void XFree(void* p) {
    Free(p);
}
void* XRealloc(void* p, int n) {
    return Reallocate(p, n);
}
int XSize(void* p) {
    return SizeOf(p);
}
int XRoundup(int n) {
    if (n <= 0) return 0;
    const std::uint32_t c = ClassOf(static_cast<std::size_t>(n));
    const std::size_t r = c == NO_CLASS ? RoundUp8(static_cast<std::size_t>(n)) : SIZES[c];
    return r > 0x7fffffffu ? n : static_cast<int>(r);
}
int XInit(void*) {
    return SQLITE_OK;
}
void XShutdown(void*) {}

}  // namespace

void* Allocate(int bytes) {
    if (bytes <= 0) return nullptr;
    const auto n = static_cast<std::size_t>(bytes);
    const std::uint32_t c = ClassOf(n);
    if (c == NO_CLASS) return Fresh(NO_CLASS, RoundUp8(n));
    Pool& pool = GetPool();
    {
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* b = pool.lists[c]) {
            pool.lists[c] = b->next;
            pool.cached -= SIZES[c];
            return b;
        }
    }
    return Fresh(c, SIZES[c]);
}

void Free(void* block) {
    if (!block) return;
    Header* h = HeaderOf(block);
    if (h->sizeClass != NO_CLASS) {
        Pool& pool = GetPool();
        std::lock_guard lock(pool.mutex);
        const std::size_t size = SIZES[h->sizeClass];
        if (pool.cached + size <= CACHE_LIMIT) {
            auto* b = static_cast<FreeBlock*>(block);
            b->next = pool.lists[h->sizeClass];
            pool.lists[h->sizeClass] = b;
            pool.cached += size;
            return;
        }
    }
    std::free(h);
}

void* Reallocate(void* block, int bytes) {
    if (!block) return Allocate(bytes);
    if (bytes <= 0) {
        Free(block);
        return nullptr;
    }
    const auto n = static_cast<std::size_t>(bytes);
    Header* h = HeaderOf(block);
    if (h->sizeClass == NO_CLASS && n > LARGEST) {
        auto* grown = static_cast<Header*>(std::realloc(h, HEADER + RoundUp8(n)));
        if (!grown) return nullptr;
        grown->bytes = RoundUp8(n);
        return reinterpret_cast<unsigned char*>(grown) + HEADER;
    }
    const std::size_t have = h->bytes;
    // Within its class the block already fits; a big block shrinking in place is fine too.
    if (n <= have && (h->sizeClass == NO_CLASS || ClassOf(n) == h->sizeClass)) return block;
    void* moved = Allocate(bytes);
    if (!moved) return nullptr;  // the old block stays, as with realloc
    std::memcpy(moved, block, std::min(have, n));
    Free(block);
    return moved;
}

int SizeOf(void* block) {
    return block ? static_cast<int>(HeaderOf(block)->bytes) : 0;
}

std::size_t CachedBytes() {
    Pool& pool = GetPool();
    std::lock_guard lock(pool.mutex);
    return pool.cached;
}

std::size_t CacheLimit() {
    return CACHE_LIMIT;
}

bool Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        static const sqlite3_mem_methods methods{XMalloc,  XFree, XRealloc,  XSize,
                                                 XRoundup, XInit, XShutdown, nullptr};
        gInstalled =
            HUSHRUN_SQLITE_POOL && sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    });
    return gInstalled;
}

bool Installed() {
    return gInstalled;
}

}  // namespace engine::sqlite_memory
