// Cooldown: a value held by a component that is ready, or cooling down for `time` seconds after
// each Set, on the scene's timer service.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kitbag/runtime/singleton_timer.h"

namespace kitbag {

class Cooldown {
public:
    // Seconds of cooling after each Set; a change takes effect at the next Set.
    float time = 0;
    engine::Ref<engine::Component> _owner;
    std::shared_ptr<SingletonTimer::Timer> _timer;

    Cooldown() = default;
    explicit Cooldown(engine::Component* owner) : _owner(owner) {}
    // Starts cooling at once unless `ready`.
    Cooldown(float time, engine::Component* owner = nullptr, bool ready = true);
    // The countdown's callback points at this value, so it must not be copied while cooling.
    Cooldown(const Cooldown&) = delete;
    Cooldown& operator=(const Cooldown&) = delete;
    ~Cooldown();

    bool Ready() const { return _ready; }
    // Starts, or restarts from zero, the countdown.
    void Set();
    // Abandons the countdown; not ready until a later Set runs out.
    void Cancel();
    void Stop();
    void Unstop();
    // A countdown exists, is not paused and has a period above 0.
    bool IsSet() const;
    // Elapsed over period, or 1 without a countdown.
    float GetReadiness() const;

private:
    void Finished();
    bool _ready = true;
};

}  // namespace kitbag
