// Routines on C++20 coroutines: a Behaviour starts one, it runs up to its first co_await, and the
// frame loop resumes it once its wait is over. This is the only header that includes the standard
// coroutine header, so a toolchain that ships it elsewhere needs a change here only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Behaviour;

// How a suspended routine waits.
enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealtimeSeconds, Until, Child };

class Coroutine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        int frame = 0;     // frame in which it suspended; it resumes in a later frame
        double until = 0;  // clock value to reach, for the timed waits
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;  // routine awaited by this one

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool IsDone() const { return !handle_ || handle_.done(); }
    Handle GetHandle() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Awaiting a routine from another one waits until it has finished.
    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
int CurrentFrame();
double ScaledClock();
double RealClock();
}  // namespace detail

// co_await NextFrame{}: resume in the next frame's coroutine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = WaitKind::NextFrame;
        h.promise().frame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Resumes in the first pass after at least `seconds` of scaled time (never at time scale 0).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = WaitKind::ScaledSeconds;
        h.promise().frame = detail::CurrentFrame();
        h.promise().until = detail::ScaledClock() + seconds;
    }
    void await_resume() const noexcept {}
};

// Like WaitForSeconds, on unscaled (real or simulated) time.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealtimeSeconds;
        h.promise().frame = detail::CurrentFrame();
        h.promise().until = detail::RealClock() + seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first pass (from the next frame on) where the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().frame = detail::CurrentFrame();
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Names a started routine, for StopCoroutine. Zero means none.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

}  // namespace engine
