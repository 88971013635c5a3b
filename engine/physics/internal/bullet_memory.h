// Bullet's heap, pooled: every block Bullet takes through its own allocator (collision
// algorithms and pair caches made as contacts start, bodies, shapes, its arrays) comes from free
// lists by size class and goes back to them, so a steady game that keeps starting and ending
// contacts or re-adding pooled bodies stops reaching malloc once its peak is met. Bullet runs on
// the main thread only; the lists are not locked. Sanitizer builds keep Bullet on malloc.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

namespace engine {

// Points Bullet's allocator at the pool (idempotent; also done before main).
void InstallBulletMemoryPool();

// Blocks the pool has asked malloc for since the program started (tests).
long BulletPoolSystemAllocations();

}  // namespace engine
