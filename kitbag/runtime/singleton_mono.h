// SingletonMono<T>: the base of components a scene holds one of. Enabling one makes it T's
// instance; the instance is never cleared, so after it is destroyed the handle still names it
// (and Exists() on it is false) until another T is enabled. Each concrete T has its own instance.
//   class SingletonTimer : public kitbag::SingletonMono<SingletonTimer> {
//       HUSHRUN_TYPE(SingletonTimer, kitbag::SingletonMono<SingletonTimer>) ... };
// A subclass with enable work of its own calls SingletonMono<T>::OnEnable() first.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kitbag {

template <class T>
class SingletonMono : public engine::Behaviour {
public:
    // The last enabled T; empty until one is enabled.
    static const engine::Ref<T>& instance() { return instance_; }

    // Registers this component as T's instance.
    void OnEnable() override { instance_ = static_cast<T*>(this); }

protected:
    SingletonMono() = default;

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace kitbag
