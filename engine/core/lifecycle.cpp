// The object model's machinery: wake and enable, run lists in first-enabled order, deferred
// destruction and coroutine resumption.
#include "engine/core/internal/lifecycle.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// A run list for one hook, ordered by when each component was first enabled. Removal during a
// pass leaves a hole that is swept after the pass; additions during a pass wait for its end.
class RunList {
public:
    // Room for a level's components up front: a strike wakes a ragdoll and its coins, and the
    // list must not grow in that frame.
    static constexpr size_t ROOM = 1024;
    RunList() {
        items_.reserve(ROOM);
        pending_.reserve(ROOM);
    }
    void Add(Behaviour* b, uint64_t order) {
        if (iterating_ > 0) {
            pending_.push_back({order, b});
            return;
        }
        Insert({order, b});
    }
    void Remove(uint64_t order) {
        auto it = std::lower_bound(items_.begin(), items_.end(), order,
                                   [](const Entry& e, uint64_t o) { return e.order < o; });
        if (it != items_.end() && it->order == order && it->b) {
            it->b = nullptr;
            holes_ = true;
        }
        for (auto& p : pending_)
            if (p.order == order) p.b = nullptr;
        Sweep();
    }
    template <class F>
    void ForEach(F&& f) {
        ++iterating_;
        for (size_t i = 0; i < items_.size(); ++i)
            if (Behaviour* b = items_[i].b) f(b);
        --iterating_;
        Sweep();
    }
    size_t Size() const { return items_.size(); }
    void Clear() {
        items_.clear();
        pending_.clear();
        holes_ = false;
    }

private:
    struct Entry {
        uint64_t order;
        Behaviour* b;
    };
    void Insert(Entry e) {
        if (items_.empty() || items_.back().order < e.order) {
            items_.push_back(e);  // the common case: a first enable goes last
            return;
        }
        auto it = std::lower_bound(items_.begin(), items_.end(), e.order,
                                   [](const Entry& x, uint64_t o) { return x.order < o; });
        items_.insert(it, e);
    }
    void Sweep() {
        if (iterating_ > 0) return;
        if (holes_) {
            std::erase_if(items_, [](const Entry& e) { return e.b == nullptr; });
            holes_ = false;
        }
        if (!pending_.empty()) {
            for (const Entry& e : pending_)
                if (e.b) Insert(e);
            pending_.clear();
        }
    }
    std::vector<Entry> items_;
    std::vector<Entry> pending_;
    int iterating_ = 0;
    bool holes_ = false;
};

struct PendingDestroy {
    Ref<Object> target;
    double due;  // scaled clock value at which it goes
};

struct Routine {
    uint64_t id;
    Behaviour* owner;
    Ref<Behaviour> ownerRef;
    Coroutine co;
    bool stopped = false;
};

struct State {
    State() {
        constexpr size_t room = 256;  // starts and destructions a busy frame has at once
        starts.reserve(room);
        startBatch.reserve(room);
        dueNow.reserve(room);
        destroys.reserve(room);
    }
    RunList updates, fixedUpdates, lateUpdates;
    std::vector<Ref<Behaviour>> starts;
    std::vector<Ref<Behaviour>> startBatch;  // reused, so a frame with starts allocates nothing
    std::vector<PendingDestroy> dueNow;      // reused by each frame's destruction pass
    uint64_t nextEnableOrder = 1;
    std::vector<PendingDestroy> destroys;
    std::vector<Routine> routines;
    std::vector<Routine> newRoutines;  // started during a resumption pass
    bool resuming = false;
    uint64_t nextRoutineId = 1;
    Coroutine::Handle running;  // the routine being resumed now
};

State& S() {
    static State s;
    return s;
}

Behaviour* AsBehaviour(Component* c) {
    return dynamic_cast<Behaviour*>(c);
}

// A list kept for reuse across calls, so activating, deactivating and destroying (object pools
// and dropped coins do it in play) allocate nothing once warm. One buffer per nesting level: a
// hook may (de)activate or destroy another object while an outer call walks its list.
template <class T>
class ScratchList {
public:
    ScratchList() : level_(Depth()++) {
        std::deque<std::vector<T>>& buffers = Buffers();
        if (buffers.size() <= level_) buffers.emplace_back().reserve(ROOM);
        buffers[level_].clear();
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    ~ScratchList() {
        Buffers()[level_].clear();
        --Depth();
    }
    std::vector<T>& items() { return Buffers()[level_]; }
    const std::vector<T>& items() const { return Buffers()[level_]; }

private:
    static size_t& Depth() {
        static size_t depth = 0;
        return depth;
    }
    // A deque, so a deeper level's new buffer never moves the ones in use.
    // Room for an object's components, or a subtree's objects, on each of the first levels up
    // front: a strike wakes a ragdoll of many parts in one go.
    static constexpr size_t ROOM = 128;
    static constexpr size_t LEVELS = 32;
    static std::deque<std::vector<T>>& Buffers() {
        static std::deque<std::vector<T>> buffers = [] {
            std::deque<std::vector<T>> made(LEVELS);
            for (auto& b : made) b.reserve(ROOM);
            return made;
        }();
        return buffers;
    }
    size_t level_;
};

// A copy of an object's component list for a walk that hooks may change.
class ComponentsCopy : public ScratchList<Component*> {
public:
    explicit ComponentsCopy(const std::vector<Component*>& from) {
        items().assign(from.begin(), from.end());
    }
};

// Children already on their way out belong to the destruction that marked them (further up the
// stack, so they outlive this one); they are listed apart.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out,
                    std::vector<Transform*>& leftOut) {
    out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->IsDestroyed())
            leftOut.push_back(child->transform());
        else
            CollectSubtree(child, out, leftOut);
    }
}

// A transform goes only with its game object; true (and an error logged) when obj is one.
bool RefuseTransform(Object* obj) {
    auto* t = dynamic_cast<Transform*>(obj);
    if (!t) return false;
    Log::Error("Object", "a transform cannot be destroyed on its own; destroy its game object ('" +
                             t->gameObject()->name + "')");
    return true;
}

// The registry owns every data asset: a clone it made goes back to it, anything else is refused
// (it would be freed again at the next unload). True (an error logged) when obj is refused.
bool RefuseAsset(Object* obj) {
    auto* asset = dynamic_cast<DataAsset*>(obj);
    if (!asset) return false;
    const auto& clones = Assets::Clones();
    if (std::find(clones.begin(), clones.end(), asset) != clones.end()) return false;
    Log::Error("Object", "the data asset '" + asset->name +
                             "' belongs to the asset registry and cannot be destroyed");
    return true;
}

// True when the routine's wait is over (resuming a child routine first when it waits on one).
bool Ready(Coroutine::promise_type& p) {
    if (p.frame >= Time::frameCount && p.wait != WaitKind::Child) return false;
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            return Time::timeExact >= p.until - 1e-9;
        case WaitKind::RealtimeSeconds:
            return Time::unscaledTimeExact >= p.until - 1e-9;
        case WaitKind::Until:
            return p.predicate && p.predicate();
        case WaitKind::Child: {
            auto child = p.child;
            if (!child || child.done()) return true;
            if (!Ready(child.promise())) return false;
            child.promise().wait = WaitKind::None;
            child.resume();
            return child.done();
        }
    }
    return false;
}

}  // namespace

namespace detail {
int CurrentFrame() {
    return Time::frameCount;
}
double ScaledClock() {
    return Time::timeExact;
}
double RealClock() {
    return Time::unscaledTimeExact;
}
}  // namespace detail

void Coroutine::promise_type::unhandled_exception() {
    Log::Error("Coroutine", "a routine ended with an uncaught exception");
}

void Lifecycle::ComponentAdded(Component* c) {
    GameObject* go = c->gameObject();
    if (go->activeInHierarchy()) Wake(c);
}

void Lifecycle::Wake(Component* c) {
    Behaviour* b = AsBehaviour(c);
    if (!c->awakened_) {
        c->awakened_ = true;
        // Awake may destroy its own object at once, which frees c: ask the handle table.
        const Ref<Component> self(c);
        if (b) b->Awake();
        if (!self) return;
    }
    if (!c->enableCalled_ && c->IsEnabledFlag() && c->gameObject()->activeInHierarchy()) Enable(c);
}

void Lifecycle::Enable(Component* c) {
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    Behaviour* b = AsBehaviour(c);
    if (!b) return;
    auto& s = S();
    if (c->enableOrder_ == 0) c->enableOrder_ = s.nextEnableOrder++;
    const uint32_t hooks = c->GetTypeInfo()->Hooks();
    if (hooks & kHookUpdate) s.updates.Add(b, c->enableOrder_);
    if (hooks & kHookFixedUpdate) s.fixedUpdates.Add(b, c->enableOrder_);
    if (hooks & kHookLateUpdate) s.lateUpdates.Add(b, c->enableOrder_);
    if ((hooks & kHookStart) && !c->started_) s.starts.emplace_back(b);
    b->OnEnable();
}

void Lifecycle::Disable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    Behaviour* b = AsBehaviour(c);
    if (!b) return;
    auto& s = S();
    const uint32_t hooks = c->GetTypeInfo()->Hooks();
    if (hooks & kHookUpdate) s.updates.Remove(c->enableOrder_);
    if (hooks & kHookFixedUpdate) s.fixedUpdates.Remove(c->enableOrder_);
    if (hooks & kHookLateUpdate) s.lateUpdates.Remove(c->enableOrder_);
    b->OnDisable();
}

void Lifecycle::ObjectActivated(GameObject* go) {
    // A copy: hooks may add components while we walk.
    ComponentsCopy comps(go->GetAllComponents());
    Ref<GameObject> self(go);
    for (Component* c : comps.items()) {
        if (!self || !go->activeInHierarchy()) return;  // a hook deactivated or destroyed it
        if (Exists(c)) Wake(c);
    }
}

void Lifecycle::ObjectDeactivated(GameObject* go) {
    ComponentsCopy comps(go->GetAllComponents());
    for (Component* c : comps.items()) {
        if (!Exists(c)) continue;
        if (Behaviour* b = AsBehaviour(c)) StopRoutines(b);
        Disable(c);
    }
}

void Lifecycle::SetActiveFlag(GameObject* go, bool active) {
    go->activeInHierarchy_ = active;
}

void Lifecycle::DestroyNow(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        ScratchList<GameObject*> treeList;
        ScratchList<Transform*> leftOutList;
        std::vector<GameObject*>& tree = treeList.items();
        std::vector<Transform*>& leftOut = leftOutList.items();
        CollectSubtree(go, tree, leftOut);
        // Everything is marked before any hook runs, so a hook that destroys a part of this tree
        // (or touches it) finds it already going and leaves it to this call.
        for (GameObject* g : tree) {
            g->MarkDestroyed();
            for (Component* c : g->components_) c->MarkDestroyed();
        }
        // OnDisable of the whole tree first, then OnDestroy, as objects leave together.
        for (GameObject* g : tree) {
            ComponentsCopy comps(g->components_);
            for (Component* c : comps.items()) {
                if (Behaviour* b = AsBehaviour(c)) StopRoutines(b);
                Disable(c);
            }
        }
        for (GameObject* g : tree) {
            ComponentsCopy comps(g->components_);
            for (Component* c : comps.items())
                if (Behaviour* b = AsBehaviour(c); b && c->awakened_) {
                    c->awakened_ = false;  // once, even if a hook comes back here
                    b->OnDestroy();
                }
        }
        // Unhook from the parent or the scene, then free bottom-up.
        Transform* t = go->transform();
        if (t->parent_) {
            std::erase(t->parent_->children_, t);
            t->parent_ = nullptr;
        } else if (go->scene_) {
            go->scene_->RemoveRoot(go);
        }
        // A child left out is freed by the destruction that marked it; it must not keep a
        // parent that is gone.
        for (Transform* child : leftOut) child->parent_ = nullptr;
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
            GameObject* g = *it;
            if (g->scene_) std::erase(g->scene_->created, g);  // a scene still loading
            g->transform_->children_.clear();
            delete g;
        }
        return;
    }
    if (auto* asset = dynamic_cast<DataAsset*>(obj)) {
        if (!RefuseAsset(asset)) Assets::DestroyClone(asset);
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c) {
        delete obj;  // a plain object
        return;
    }
    if (RefuseTransform(c)) return;
    // Resolves until the component is freed: a hook may destroy its whole object, which frees
    // the component too.
    Ref<Component> self(c);
    c->MarkDestroyed();
    if (Behaviour* b = AsBehaviour(c)) StopRoutines(b);
    Disable(c);
    if (!self.GetEvenIfDestroying()) return;
    if (Behaviour* b = AsBehaviour(c); b && c->awakened_) {
        c->awakened_ = false;
        b->OnDestroy();
        if (!self.GetEvenIfDestroying()) return;
    }
    std::erase(c->gameObject()->components_, c);
    delete c;
}

void Lifecycle::ScheduleDestroy(Object* obj, float delay) {
    if (!Exists(obj) || RefuseTransform(obj) || RefuseAsset(obj)) return;
    S().destroys.push_back({Ref<Object>(obj), Time::timeExact + std::max(0.0f, delay)});
}

void Lifecycle::RunDueDestructions() {
    auto& s = S();
    if (s.destroys.empty()) return;
    // Take the due ones first; OnDestroy hooks may schedule more (they wait for the next pass).
    // In place, as a delayed destruction waits here over many frames.
    std::vector<PendingDestroy>& due = s.dueNow;
    due.clear();
    const double now = Time::timeExact + 1e-9;
    std::erase_if(s.destroys, [&](const PendingDestroy& d) {
        if (d.due > now) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due)
        if (Object* o = d.target.Get()) DestroyNow(o);
    due.clear();
}

void Lifecycle::RunStarts() {
    auto& s = S();
    // Starts queued by other Starts run in the same pass, before any update.
    while (!s.starts.empty()) {
        std::vector<Ref<Behaviour>>& batch = s.startBatch;
        batch.swap(s.starts);
        for (auto& r : batch) {
            Behaviour* b = r.Get();
            if (!b || b->started_ || !b->enableCalled_) continue;
            b->started_ = true;
            b->Start();
        }
        batch.clear();
    }
}

void Lifecycle::RunFixedUpdates() {
    S().fixedUpdates.ForEach([](Behaviour* b) {
        if (b->started_ || !b->GetTypeInfo()->HasHook(kHookStart)) b->FixedUpdate();
    });
}

void Lifecycle::RunUpdates() {
    S().updates.ForEach([](Behaviour* b) {
        if (b->started_ || !b->GetTypeInfo()->HasHook(kHookStart)) b->Update();
    });
}

void Lifecycle::RunLateUpdates() {
    S().lateUpdates.ForEach([](Behaviour* b) {
        if (b->started_ || !b->GetTypeInfo()->HasHook(kHookStart)) b->LateUpdate();
    });
}

CoroutineHandle Lifecycle::AddRoutine(Behaviour* owner, Coroutine routine) {
    auto& s = S();
    if (routine.IsDone()) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine", "a routine cannot start on the inactive object '" +
                                      owner->gameObject()->name + "'");
        return {};
    }
    Routine r{s.nextRoutineId++, owner, Ref<Behaviour>(owner), std::move(routine)};
    CoroutineHandle h{r.id};
    (s.resuming ? s.newRoutines : s.routines).push_back(std::move(r));
    return h;
}

void Lifecycle::StopRoutine(Behaviour* owner, CoroutineHandle h) {
    auto& s = S();
    for (auto* list : {&s.routines, &s.newRoutines})
        for (auto& r : *list)
            if (r.id == h.id && r.owner == owner) r.stopped = true;
}

void Lifecycle::StopRoutines(Behaviour* owner) {
    auto& s = S();
    for (auto* list : {&s.routines, &s.newRoutines})
        for (auto& r : *list)
            if (r.owner == owner) r.stopped = true;
    if (!s.resuming) {
        // Outside a pass the frames can go now, so their locals end with the owner.
        std::erase_if(s.routines, [](const Routine& r) { return r.stopped; });
    }
}

void Lifecycle::ResumeRoutines() {
    auto& s = S();
    s.resuming = true;
    for (size_t i = 0; i < s.routines.size(); ++i) {
        Routine& r = s.routines[i];
        if (r.stopped || r.co.IsDone()) continue;
        if (!r.ownerRef) {
            r.stopped = true;
            continue;
        }
        auto h = r.co.GetHandle();
        if (!Ready(h.promise())) continue;
        h.promise().wait = WaitKind::None;
        h.promise().predicate = nullptr;
        h.resume();
    }
    s.resuming = false;
    std::erase_if(s.routines, [](const Routine& r) { return r.stopped || r.co.IsDone(); });
    for (auto& r : s.newRoutines)
        if (!r.stopped) s.routines.push_back(std::move(r));
    s.newRoutines.clear();
}

size_t Lifecycle::RunningRoutineCount() {
    auto& s = S();
    size_t n = 0;
    for (auto& r : s.routines)
        if (!r.stopped && !r.co.IsDone()) ++n;
    return n;
}

void Lifecycle::Reset() {
    auto& s = S();
    s.routines.clear();
    s.newRoutines.clear();
    s.destroys.clear();
    s.starts.clear();
    s.startBatch.clear();
    s.dueNow.clear();
    s.updates.Clear();
    s.fixedUpdates.Clear();
    s.lateUpdates.Clear();
}

size_t Lifecycle::UpdateListSize() {
    return S().updates.Size();
}

}  // namespace engine
