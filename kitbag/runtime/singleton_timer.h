// SingletonTimer: the scene's timer service for delayed and repeating calls, advanced once per
// frame in its Update on scaled time (or unscaled time when `unscaled` is set). A timer fires in
// the first frame its elapsed time is strictly above its period; the overshoot is dropped, so a
// repeating timer fires at most once per frame. Finished slots are reused by the next AddTimer.
//
// Callbacks are Actions, bound to an object or free (bound to nothing); both are invoked. When
// the bound object is an engine object that no longer exists the call is dropped, since nothing
// could safely run it (a timer whose separate owner is gone still fires). Without a timer
// service in the scene AddTimer logs an error and returns a finished timer that never fires.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kitbag/runtime/singleton_mono.h"

namespace kitbag {

class SingletonTimer : public SingletonMono<SingletonTimer> {
    HUSHRUN_TYPE(SingletonTimer, SingletonMono<SingletonTimer>)

public:
    // A callback bound to an object.
    struct Action {
        std::function<void()> call;
        // What it is bound to; null for a free callable.
        const void* target = nullptr;
        // Set when the target is an engine object (its existence is checked before a call).
        engine::Ref<engine::Object> targetObject;
        // The target's text form for a plain object, naming timers without an owner in the log.
        std::string targetText;
        // targetText, or "<name> (<class>)" of an engine object target.
        std::string TargetText() const;

        Action() = default;
        // Bound to an engine object: its text form is "<name> (<class>)" (see TargetText).
        Action(engine::Object* boundTo, std::function<void()> callback);
        // Bound to a plain object named by `text`.
        Action(const void* boundTo, std::string text, std::function<void()> callback);
        template <auto Method, class T>
        static Action Bind(T* object) {
            return Action(object, [object] { (object->*Method)(); });
        }
        explicit operator bool() const { return static_cast<bool>(call); }
    };

    // One delayed or repeating call, shared by the service and whoever asked for it.
    class Timer {
    public:
        engine::Ref<engine::Component> owner;
        std::string ownerName;
        Action callBackAction;
        bool enabled = true;  // false pauses it
        bool loop = false;
        float timer = 0;  // seconds elapsed in the current period
        float time = 0;   // the period in seconds
        bool finished = false;

        // Advances by `delta` seconds and fires when due.
        void Update(float delta);
        // Elapsed 0, enabled, not finished; period and loop stay.
        void Reset();
    };

    // Advance by the unscaled time step instead of the scaled one.
    bool unscaled = false;
    // Every timer handed out; never shrinks (finished slots are reused).
    std::vector<std::shared_ptr<Timer>> timers;

    // A call of `action` after `timeDelay` seconds (every `timeDelay` seconds when `looped`),
    // with `startTimer` seconds already elapsed. Without an existing owner, the action's target
    // is the owner when it is a component.
    static std::shared_ptr<Timer> AddTimer(float timeDelay, Action action, bool looped = false,
                                           float startTimer = 0,
                                           engine::Component* owner = nullptr);
    // Finishes every timer owned by mb (their callbacks will not run).
    static void FinishMyTimers(engine::Component* mb);
    // True when that very timer is still in the service's list.
    static bool FindTimer(const std::shared_ptr<Timer>& timer);

    std::shared_ptr<Timer> _AddTimer(float timeDelay, Action action, bool looped, float startTimer,
                                     engine::Component* owner);
    void _FinishMyTimers(engine::Component* mb);

    void Update() override;

    // Makes room for the timers a level runs at once and a few spare ones, so the cooldowns and
    // effects of play reuse them rather than allocate.
    SingletonTimer();

    static void Describe(engine::ClassBuilder<SingletonTimer>& b) {
        b.Field("unscaled", &SingletonTimer::unscaled);
    }

private:
    // Finished timers that left their slot while still held (a callback adding timers holds
    // the one that fires), reused once nobody holds them.
    std::vector<std::shared_ptr<Timer>> spares_;
};

}  // namespace kitbag
