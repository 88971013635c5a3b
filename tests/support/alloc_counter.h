// Heap allocation counting at the malloc level, for benchmarks and tests: malloc, calloc,
// realloc and the aligned family are counted on every thread, so operator new (plain, sized or
// aligned) and the allocations of Bullet, the GL driver and SDL count too. Linked into every test
// runner and benchmark program (support/alloc_counter.cpp); sanitizer builds count nothing.
#pragma once

namespace alloc_count {

// False in sanitizer builds, whose own allocator must not be wrapped: tests then skip.
bool Available();

// Allocations by every thread since the program started.
long Total();

// Bytes the allocator holds for live blocks right now, every thread and arena together (glibc's
// own count; the sanitizer allocator's in sanitizer builds). For leak checks over long runs.
long LiveBytes();

struct Counts {
    long total = 0;
    // Made by our code, or by a library our code computes with (Bullet, Box2D, SQLite, nettle).
    long engine = 0;
    // Made inside the graphics, window or sound stack (OpenGL/EGL and Mesa, SDL, X11, ALSA ...).
    long driver = 0;
};

// Counts the allocations made while it lives, each one put on the engine's or the driver's side
// by the first caller outside the C and C++ runtimes (the stack is walked only while a scope
// lives, so plain counting stays cheap). Scopes may nest; they all see every thread.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Counts Counted() const;

private:
    Counts start_;
};

// With HUSHRUN_ALLOC_STACKS set, writes `text` as a line of its own into the stack file, so a
// program can mark which stacks belong to what (a frame number, say); otherwise does nothing.
void MarkStacks(const char* text);

}  // namespace alloc_count
