// CacheMe: gathering the poolable components and telling them about reuse.
#include "kitbag/runtime/cache_me.h"

#include "kitbag/runtime/i_poolable.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Collects the components that want to hear about pooling and passes each spawn and despawn on to
// them. Awake fills the list, and both notifications check that it is filled before using it.
// After that the list is kept, so a component or child added later is not told until
// SetAllReferences runs again.
HUSHRUN_REGISTER_TYPE(CacheMe)

namespace {
constexpr const char* POOL_TAG = "POOL (KB)";
}

void CacheMe::Describe(engine::ClassBuilder<CacheMe>& b) {
    b.Enum<Pool>({{"None", Pool::None},
                  {"Entities", Pool::Entities},
                  {"Decals", Pool::Decals},
                  {"Projectiles", Pool::Projectiles},
                  {"Audio", Pool::Audio}});
    b.Field("pool", &CacheMe::pool);
}

void CacheMe::Awake() {
    EnsureReferences();
}

void CacheMe::SetAllReferences() {
    referencesSet_ = true;
    // A second gathering replaces the first, so nobody is told twice.
    poolables.clear();
    if (engine::GameObject* go = gameObject()) Gather(*go);
}

void CacheMe::Gather(engine::GameObject& go) {
    // The cast selects by interface, whatever the component's class. Adding an object's own
    // matches before descending is what gives the depth-first order.
    for (engine::Component* c : go.GetAllComponents())
        if (!c->IsDestroyed() && dynamic_cast<IPoolable*>(c)) poolables.push_back(c);
    engine::Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Gather(*t->GetChild(i)->gameObject());
}

void CacheMe::EnsureReferences() {
    if (!referencesSet_) SetAllReferences();
}

// Hook is fixed at compile time, so both notifications share one loop. The list stores plain
// components, hence the second cast; a reference that yields null fails it and is skipped.
template <void (IPoolable::*Hook)()>
void CacheMe::Tell() {
    for (const engine::Ref<engine::Component>& ref : poolables)
        if (auto* p = dynamic_cast<IPoolable*>(ref.Get())) (p->*Hook)();
}

void CacheMe::OnSpawn() {
    EnsureReferences();
    // Composed only when written: spawns run during play.
    if (DLog::Writes(DLog::Level::UltraVerbose))
        DLog::Log("Spawned " + gameObject()->name, DLog::Level::UltraVerbose, gameObject(),
                  POOL_TAG);
    Tell<&IPoolable::OnSpawn>();
}

void CacheMe::OnDespawn() {
    EnsureReferences();
    if (DLog::Writes(DLog::Level::UltraVerbose))
        DLog::Log("Despawned " + gameObject()->name, DLog::Level::UltraVerbose, gameObject(),
                  POOL_TAG);
    Tell<&IPoolable::OnDespawn>();
}

}  // namespace kitbag
