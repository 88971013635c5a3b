// The malloc-level allocation counter: the C allocation functions defined here take the place
// of the C library's for the whole process (shared libraries included) and forward to glibc's
// own allocator, so free stays the library's. Sanitizer builds keep their allocator untouched.
#include "support/alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define HUSHRUN_ALLOC_HOOKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define HUSHRUN_ALLOC_HOOKS 0
#endif
#endif
#ifndef HUSHRUN_ALLOC_HOOKS
#define HUSHRUN_ALLOC_HOOKS 1
#endif
#if !HUSHRUN_ALLOC_HOOKS
// From the sanitizer runtime (its header is not installed everywhere).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace alloc_count {
namespace {

std::atomic<long> gTotal{0}, gEngine{0}, gDriver{0};
std::atomic<int> gScopes{0};
// Set while the counter itself runs (the stack walk and dladdr may allocate).
thread_local bool tBusy = false;

enum class Side { Runtime, Engine, Driver };

bool StartsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Which side the code at `address` is on, by the shared object that holds it.
Side SideOf(void* address) {
    static void* const mainBase = [] {
        Dl_info self;
        return dladdr(reinterpret_cast<void*>(&Total), &self) ? self.dli_fbase : nullptr;
    }();
    Dl_info info;
    // Code in no object is generated at run time: the GL driver's compiled shaders.
    if (!dladdr(address, &info) || !info.dli_fname) return Side::Driver;
    if (info.dli_fbase == mainBase) return Side::Engine;
    const char* slash = std::strrchr(info.dli_fname, '/');
    const char* name = slash ? slash + 1 : info.dli_fname;
    static const char* const runtime[] = {"libc.so",  "libstdc++", "libgcc_s",
                                          "ld-linux", "libm.so",   "libpthread"};
    for (const char* r : runtime)
        if (StartsWith(name, r)) return Side::Runtime;
    // Libraries the engine computes with; their allocations are the engine's to avoid.
    static const char* const engineSide[] = {
        "libBullet",  "libLinearMath", "libbox2d",     "libsqlite3", "libnettle",
        "libhogweed", "libgmp",        "libbenchmark", "libgtest",   "libgmock"};
    for (const char* e : engineSide)
        if (StartsWith(name, e)) return Side::Engine;
    return Side::Driver;
}

// HUSHRUN_ALLOC_STACKS=FILE: every engine-side allocation made while a scope lives appends its
// stack to FILE, one line of object+offset frames (resolve them with addr2line -f -C -e OBJECT).
int gStacksFd = -1;

void WriteStack(void* const* frames, int n) {
    char line[4096];
    size_t used = 0;
    for (int i = 0; i < n && used + 256 < sizeof line; ++i) {
        Dl_info info;
        const bool known = dladdr(frames[i], &info) && info.dli_fname;
        const auto base = known ? reinterpret_cast<size_t>(info.dli_fbase) : 0;
        const int w = std::snprintf(line + used, sizeof line - used, "%s+0x%zx ",
                                    known ? info.dli_fname : "?",
                                    reinterpret_cast<size_t>(frames[i]) - base - 1);
        if (w > 0) used += static_cast<size_t>(w);
    }
    line[used++] = '\n';
    if (write(gStacksFd, line, used) < 0) return;
}

// Walks the stack above the allocation call at `caller` to the first frame outside the C and C++
// runtimes.
void Attribute(void* caller) {
    void* frames[64];
    const int n = backtrace(frames, 64);
    int first = 0;
    while (first < n && frames[first] != caller) ++first;
    if (first == n) first = 0;
    for (int i = first; i < n; ++i) {
        Side side = SideOf(frames[i]);
        if (side == Side::Runtime) continue;
        (side == Side::Driver ? gDriver : gEngine).fetch_add(1, std::memory_order_relaxed);
        if (side == Side::Engine && gStacksFd >= 0) WriteStack(frames + first, n - first);
        return;
    }
    gEngine.fetch_add(1, std::memory_order_relaxed);  // runtime only: blame ourselves
}

}  // namespace

void Note(void* caller) {
    if (tBusy) return;
    gTotal.fetch_add(1, std::memory_order_relaxed);
    if (gScopes.load(std::memory_order_relaxed) == 0) return;
    tBusy = true;
    Attribute(caller);
    tBusy = false;
}

bool Available() {
    return HUSHRUN_ALLOC_HOOKS != 0;
}

long Total() {
    return gTotal.load(std::memory_order_relaxed);
}

long LiveBytes() {
#if HUSHRUN_ALLOC_HOOKS
    // Small blocks in use in every arena, plus the blocks big enough to get their own mapping.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
#else
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#endif
}

Scope::Scope() {
    {
        // The first stack walk loads the unwinder; that is not the scope's allocation.
        tBusy = true;
        void* warm[4];
        backtrace(warm, 4);
        static const int stacksFd = [] {
            const char* path = std::getenv("HUSHRUN_ALLOC_STACKS");
            return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
        }();
        gStacksFd = stacksFd;
        tBusy = false;
    }
    gScopes.fetch_add(1, std::memory_order_relaxed);
    start_ = {gTotal.load(), gEngine.load(), gDriver.load()};
}

Scope::~Scope() {
    gScopes.fetch_sub(1, std::memory_order_relaxed);
}

void MarkStacks(const char* text) {
    if (gStacksFd < 0) return;
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%s\n", text);
    if (n > 0 && write(gStacksFd, line, static_cast<size_t>(std::min(n, 255))) < 0) return;
}

Counts Scope::Counted() const {
    Counts now{gTotal.load(), gEngine.load(), gDriver.load()};
    return {now.total - start_.total, now.engine - start_.engine, now.driver - start_.driver};
}

}  // namespace alloc_count

#if HUSHRUN_ALLOC_HOOKS
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t count, size_t n);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);

#define HUSHRUN_NOTE() alloc_count::Note(__builtin_return_address(0))

void* malloc(size_t n) noexcept {
    HUSHRUN_NOTE();
    return __libc_malloc(n);
}

void* calloc(size_t count, size_t n) noexcept {
    HUSHRUN_NOTE();
    return __libc_calloc(count, n);
}

// Growing or moving a block counts; shrinking to nothing is a free.
void* realloc(void* p, size_t n) noexcept {
    if (n != 0 || !p) HUSHRUN_NOTE();
    return __libc_realloc(p, n);
}

void* memalign(size_t alignment, size_t n) noexcept {
    HUSHRUN_NOTE();
    return __libc_memalign(alignment, n);
}

void* aligned_alloc(size_t alignment, size_t n) noexcept {
    HUSHRUN_NOTE();
    return __libc_memalign(alignment, n);
}

int posix_memalign(void** out, size_t alignment, size_t n) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    HUSHRUN_NOTE();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t n) noexcept {
    HUSHRUN_NOTE();
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}
}
#endif
