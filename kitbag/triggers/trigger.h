// Trigger: a shared event asset. Components subscribe callbacks on behalf of a gate component and
// any component raises it; a raise calls, in subscription order, every callback whose gate exists,
// is enabled and is active in the hierarchy. There is no unsubscribe: a subscription whose gate is
// destroyed can never run again and is dropped (by the next raise, or while subscribing).
//
// A raise re-reads the list at every step, so a callback that subscribes during a raise is reached
// in the same raise and a clearing ends it. Subscribing costs amortised O(1): the list is never
// copied, a re-subscription finds its old entry through an index, and dead entries are swept in
// one pass once they could make up half the list.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kitbag/variables/generatable_asset.h"

namespace kitbag {

class Trigger : public GeneratableAsset {
    HUSHRUN_TYPE(Trigger, GeneratableAsset)

public:
    // A callback bound to an object and a function. Two are equal when they are bound to the same
    // object and the same function, which lets a re-subscription replace the old one.
    // Bind<&Listener::OnRaised>(this) is the usual form (no allocation; the member function is the
    // identity). A plain callable needs an explicit identity: its owner plus a key pointer unique
    // to the function (e.g. the address of a static object).
    class RaiseFunction {
    public:
        // The null callback: calls nothing, equal only to other null callbacks.
        RaiseFunction() = default;
        RaiseFunction(const void* owner, const void* function, std::function<void()> call)
            : object_(const_cast<void*>(owner)), key_(function), call_(std::move(call)) {}

        // Bound to `object` and its member function `Method` (a void() member).
        template <auto Method, class T>
        static RaiseFunction Bind(T* object) {
            RaiseFunction f;
            f.object_ = object;
            f.key_ = &methodKey<Method>;
            f.thunk_ = [](void* o) { (static_cast<T*>(o)->*Method)(); };
            return f;
        }

        explicit operator bool() const { return key_ != nullptr; }
        void operator()() const {
            if (thunk_)
                thunk_(object_);
            else if (call_)
                call_();
        }
        bool operator==(const RaiseFunction& o) const {
            return object_ == o.object_ && key_ == o.key_;
        }
        // What equality compares: the bound object and the function's key.
        std::pair<const void*, const void*> Identity() const { return {object_, key_}; }

    private:
        // One address per member function (writable, so no linker folds two of them).
        template <auto Method>
        static inline char methodKey = 0;

        void* object_ = nullptr;
        const void* key_ = nullptr;
        void (*thunk_)(void*) = nullptr;
        std::function<void()> call_;
    };

    // Subscribes raiseFunc with `mono` as its gate (an empty gate never runs). An equal callback
    // already held is removed first, so a callback is held once, last in the order, with the
    // newest gate.
    void AddCallback(const engine::Ref<engine::Behaviour>& mono, const RaiseFunction& raiseFunc);
    // Drops every subscription.
    void ClearAllCallbacks();
    // Subscriptions held, in order of raising, counting the ones whose gate died since the last
    // sweep (what the list costs; a raise sweeps them away).
    size_t SubscriptionCount() const { return subscriptions_.size() - removed_; }

protected:
    // The walk over the subscribers; the author is not used here.
    virtual void _Raise(const engine::Ref<engine::Behaviour>& author);

private:
    struct Subscription {
        engine::Ref<engine::Behaviour> mono;
        RaiseFunction call;
        bool removed = false;  // replaced by a re-subscription or cleared
    };
    struct IdentityHash {
        size_t operator()(const std::pair<const void*, const void*>& id) const {
            const std::hash<const void*> h;
            return h(id.first) * 31u ^ h(id.second);
        }
    };
    // Drops removed entries and those whose gate is gone; never during a raise, whose walk holds
    // references into the list (a deque, so entries stay put while others are appended).
    void Sweep();

    std::deque<Subscription> subscriptions_;
    // Position of each callback's live entry, by identity.
    std::unordered_map<std::pair<const void*, const void*>, size_t, IdentityHash> index_;
    size_t removed_ = 0;
    size_t sweepAt_ = MIN_SWEEP;
    int raising_ = 0;      // nesting depth of raises under way
    unsigned clears_ = 0;  // moves on at every clearing, which ends the walks under way
    static constexpr size_t MIN_SWEEP = 8;
};

}  // namespace kitbag
