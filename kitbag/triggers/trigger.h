// Trigger: a shared event asset. Components subscribe callbacks on behalf of a gate component and
// any component raises it; a raise calls, in subscription order, every callback whose gate exists,
// is enabled and is active in the hierarchy. Subscriptions outlive the components that made them
// (entries of destroyed components stay and are skipped). There is no unsubscribe.
//
// The two subscription arrays are immutable values: every change builds a new array and replaces
// the field, and a raise re-reads the field at every step, so a callback that subscribes during a
// raise is reached in the same raise and a clearing ends it.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

    private:
        // One address per member function (writable, so no linker folds two of them).
        template <auto Method>
        static inline char methodKey = 0;

        void* object_ = nullptr;
        const void* key_ = nullptr;
        void (*thunk_)(void*) = nullptr;
        std::function<void()> call_;
    };

    using MonoArray = std::shared_ptr<const std::vector<engine::Ref<engine::Behaviour>>>;
    using CallbackArray = std::shared_ptr<const std::vector<RaiseFunction>>;

    // The gate components, parallel to subscribedCallbacks (same length). Null counts as empty.
    MonoArray subscribedMonos;
    CallbackArray subscribedCallbacks;

    // Subscribes raiseFunc with `mono` as its gate. An equal callback already held is removed
    // first, so a callback is held once, last in the order, with the newest gate.
    void AddCallback(const engine::Ref<engine::Behaviour>& mono, const RaiseFunction& raiseFunc);
    // Drops every subscription.
    void ClearAllCallbacks();

protected:
    // The walk over the subscribers; the author is not used here.
    virtual void _Raise(const engine::Ref<engine::Behaviour>& author);
};

}  // namespace kitbag
