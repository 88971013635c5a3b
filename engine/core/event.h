// Multicast callbacks: listeners are called synchronously in subscription order. Adding or
// removing listeners while the event is being raised is safe; a listener added during a raise is
// first called by the next raise.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <deque>

namespace engine {

// Names a listener for removal. Zero means none.
struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId AddListener(Callback callback) {
        ListenerId id{++lastId_};
        listeners_.push_back({id, std::move(callback), false});
        return id;
    }
    // Removes the listener; harmless when it is already gone.
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_) {
            if (l.id == id && !l.removed) {
                l.removed = true;
                pendingErase_ = true;
            }
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.removed = true;
        pendingErase_ = true;
        Compact();
    }
    bool HasListeners() const {
        for (const auto& l : listeners_)
            if (!l.removed) return true;
        return false;
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& l : listeners_)
            if (!l.removed) ++n;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = listeners_.size();  // later additions wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            // Removal during a raise only marks the entry, so the running callable stays alive.
            if (!listeners_[i].removed) listeners_[i].callback(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        bool removed = false;
    };
    void Compact() {
        if (depth_ > 0 || !pendingErase_) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        pendingErase_ = false;
    }
    // A deque, so listeners added during a raise never move the one that is running.
    std::deque<Listener> listeners_;
    uint64_t lastId_ = 0;
    int depth_ = 0;
    bool pendingErase_ = false;
};

}  // namespace engine
