// IPoolable: implemented by components that want to hear when their pooled object wakes or
// goes back to sleep. A component derives from it beside its engine base:
//   class Spark : public engine::Behaviour, public kitbag::IPoolable { ... };
#pragma once

namespace kitbag {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // The object was taken from its pool (it is active again).
    virtual void OnSpawn() = 0;
    // The object is going back to sleep (it is still active during the call).
    virtual void OnDespawn() = 0;
};

}  // namespace kitbag
