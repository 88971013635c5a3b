// CacheMe: marks a template, and every object made from it, as poolable. It remembers the
// template its object was made from (the key of its pool) and the IPoolable components found on
// the object and its descendants, which it tells about each spawn and despawn.
//
// The IPoolable list is gathered when the component wakes. A copy made from an inactive template
// does not wake, so the list is also gathered at the first spawn or despawn that finds it not yet
// gathered.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "kitbag/runtime/pool.h"

namespace kitbag {

class IPoolable;

class CacheMe : public engine::Behaviour {
    HUSHRUN_TYPE(CacheMe, engine::Behaviour)

public:
    // The pool this template's objects live in; authored on the template.
    Pool pool = Pool::None;
    // The template this object was made from; set when it is created.
    engine::Ref<engine::GameObject> prototype;
    // The object that asked for it (may be empty); not read by anything.
    engine::Ref<engine::GameObject> owner;
    // The IPoolable components of the object and its descendants, depth first.
    std::vector<engine::Ref<engine::Component>> poolables;

    void Awake() override;

    // Gathers the IPoolable components afresh: the object's own, then each child's subtree in
    // order.
    void SetAllReferences();
    // Logs the spawn and tells every poolable, in list order.
    void OnSpawn();
    void OnDespawn();

    // True while the object sleeps in its pool (between a despawn and the next spawn).
    bool IsAsleep() const { return asleep_; }
    void SetAsleep(bool asleep) { asleep_ = asleep; }

    // Fields: pool.
    static void Describe(engine::ClassBuilder<CacheMe>& b);

private:
    void Gather(engine::GameObject& go);
    void EnsureReferences();
    template <void (IPoolable::*Hook)()>
    void Tell();

    bool referencesSet_ = false;
    bool asleep_ = false;
};

}  // namespace kitbag
