// Trigger: subscriptions as replaced arrays, and the walk that re-reads them.
#include "kitbag/triggers/trigger.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(Trigger)

void Trigger::AddCallback(const engine::Ref<engine::Behaviour>& mono,
                          const RaiseFunction& raiseFunc) {
    std::vector<engine::Ref<engine::Behaviour>> monos;
    std::vector<RaiseFunction> callbacks;
    if (subscribedMonos) monos = *subscribedMonos;
    if (subscribedCallbacks) callbacks = *subscribedCallbacks;
    for (size_t i = 0; i < callbacks.size(); ++i) {
        if (callbacks[i] && callbacks[i] == raiseFunc) {
            monos.erase(monos.begin() + static_cast<std::ptrdiff_t>(i));
            callbacks.erase(callbacks.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    monos.push_back(mono);
    callbacks.push_back(raiseFunc);
    subscribedMonos =
        std::make_shared<const std::vector<engine::Ref<engine::Behaviour>>>(std::move(monos));
    subscribedCallbacks = std::make_shared<const std::vector<RaiseFunction>>(std::move(callbacks));
}

void Trigger::ClearAllCallbacks() {
    subscribedMonos = std::make_shared<const std::vector<engine::Ref<engine::Behaviour>>>();
    subscribedCallbacks = std::make_shared<const std::vector<RaiseFunction>>();
}

void Trigger::_Raise(const engine::Ref<engine::Behaviour>& author) {
    (void)author;
    if (!subscribedMonos)
        subscribedMonos = std::make_shared<const std::vector<engine::Ref<engine::Behaviour>>>();
    if (!subscribedCallbacks)
        subscribedCallbacks = std::make_shared<const std::vector<RaiseFunction>>();
    // Local holders keep the arrays of the current step alive while a callback replaces the
    // fields; they follow the fields whenever those change.
    MonoArray monos = subscribedMonos;
    CallbackArray callbacks = subscribedCallbacks;
    for (size_t i = 0;; ++i) {
        if (monos != subscribedMonos) monos = subscribedMonos;
        if (callbacks != subscribedCallbacks) callbacks = subscribedCallbacks;
        if (!monos || i >= monos->size()) break;
        engine::Behaviour* mono = (*monos)[i].Get();
        if (mono && mono->isActiveAndEnabled() && callbacks && i < callbacks->size())
            (*callbacks)[i]();
    }
}

}  // namespace kitbag
