// Trigger: the subscription list, its index and sweep, and the walk that re-reads it.
#include "kitbag/triggers/trigger.h"

#include <algorithm>

namespace kitbag {

HUSHRUN_REGISTER_TYPE(Trigger)

void Trigger::AddCallback(const engine::Ref<engine::Behaviour>& mono,
                          const RaiseFunction& raiseFunc) {
    if (raising_ == 0 && subscriptions_.size() >= sweepAt_) {
        Sweep();
        sweepAt_ = std::max(MIN_SWEEP, 2 * subscriptions_.size());
    }
    if (raiseFunc) {
        auto [it, isNew] = index_.try_emplace(raiseFunc.Identity(), subscriptions_.size());
        if (!isNew) {
            Subscription& old = subscriptions_[it->second];
            if (!old.removed) {
                old.removed = true;
                ++removed_;
            }
            it->second = subscriptions_.size();
        }
    }
    subscriptions_.push_back({mono, raiseFunc, false});
}

void Trigger::ClearAllCallbacks() {
    ++clears_;
    index_.clear();
    if (raising_ > 0) {
        // The walk under way holds references into the list: empty it once the walk is over.
        for (Subscription& s : subscriptions_)
            if (!s.removed) {
                s.removed = true;
                ++removed_;
            }
        return;
    }
    subscriptions_.clear();
    removed_ = 0;
    sweepAt_ = MIN_SWEEP;
}

void Trigger::Sweep() {
    std::erase_if(subscriptions_, [](const Subscription& s) { return s.removed || !s.mono; });
    removed_ = 0;
    index_.clear();
    for (size_t i = 0; i < subscriptions_.size(); ++i)
        if (subscriptions_[i].call) index_[subscriptions_[i].call.Identity()] = i;
}

void Trigger::_Raise(const engine::Ref<engine::Behaviour>& author) {
    (void)author;
    const unsigned clears = clears_;
    bool dead = false;
    ++raising_;
    // By index, reading the size afresh: subscriptions made by a callback are reached too.
    for (size_t i = 0; i < subscriptions_.size() && clears_ == clears; ++i) {
        const Subscription& s = subscriptions_[i];
        if (s.removed) continue;
        engine::Behaviour* mono = s.mono.Get();
        if (!mono) {
            dead = true;
            continue;
        }
        if (mono->isActiveAndEnabled() && s.call) s.call();
    }
    if (--raising_ > 0) return;
    if (dead || removed_ > 0) Sweep();
}

}  // namespace kitbag
