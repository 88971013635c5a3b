// SQLite's memory, kept in size classes that reuse freed blocks: a preference written in play
// (a coin picked up) runs on blocks freed by the writes before it instead of going to malloc.
#pragma once

#include <cstddef>

namespace engine::sqlite_memory {

// Gives SQLite the pool as its allocator. Must run before SQLite initializes (the first open
// of a database anywhere in the process); later calls do nothing. False when SQLite was already
// initialized with its own allocator (it then keeps that one), and in sanitizer builds, which
// keep SQLite on malloc.
bool Install();
// True when SQLite allocates through the pool.
bool Installed();

// The pool's own functions, for tests: Allocate(0) and Allocate of more than the largest class go
// straight to malloc; Free(nullptr) is harmless.
void* Allocate(int bytes);
void Free(void* block);
void* Reallocate(void* block, int bytes);
// Usable bytes of a block from Allocate (at least what was asked).
int SizeOf(void* block);
// Bytes of freed blocks waiting for reuse; never above CacheLimit().
std::size_t CachedBytes();
std::size_t CacheLimit();

}  // namespace engine::sqlite_memory
