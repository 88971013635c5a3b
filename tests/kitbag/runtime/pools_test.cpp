// Object pools: the "[GENERATED]" tree and where each kind of copy goes, last-in first-out reuse,
// preloading, the IPoolable hooks and their order, deletes of unpooled objects, and pools
// without a watcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "kitbag/runtime/cache_me.h"
#include "kitbag/runtime/i_poolable.h"
#include "kitbag/runtime/pool_watcher.h"
#include "kitbag/runtime/singleton_pools.h"
#include "kitbag/utils/d_log.h"
#include "support/engine_fixture.h"

namespace {

using namespace kitbag;
using engine::Engine;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Drives the pools through the static calls of SingletonPools and checks the results in the scene
// tree. A test builds a detached template, spawns copies of it, deletes them and spawns again,
// then compares pointers, parents and child counts. Pooled copies fall asleep on delete and are
// handed out again, while unpooled ones are destroyed by the next engine step. Poolable components
// write each spawn and despawn to this shared list, so the tests can check the order of the calls.
// The list outlives a single test, so SetUp clears it.
std::vector<std::string> hooks;

// Records each hook with the name of its object, which shows both who was told and in what order.
class Poolable : public engine::Behaviour, public IPoolable {
    HUSHRUN_TYPE(Poolable, engine::Behaviour)
public:
    void OnSpawn() override { hooks.push_back("spawn " + gameObject()->name); }
    void OnDespawn() override { hooks.push_back("despawn " + gameObject()->name); }
};

class PoolsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is shared by the whole run, so entries left by an earlier test would break the
        // exact comparisons.
        hooks.clear();
        engine::SceneManager::CreateScene("pools");
        // Adding the component to an active object enables it, and enabling is what builds the
        // "[GENERATED]" tree that the tests look up.
        service = GameObject::Create("services")->AddComponent<SingletonPools>();
    }
    // A detached template (like a prefab's; the engine frees it at reset), with a CacheMe of
    // `pool` unless `cached` is false.
    GameObject* Template(const std::string& name, Pool pool, bool cached = true) {
        GameObject* t = GameObject::Create(name, engine::Scene());
        if (cached) t->AddComponent<CacheMe>()->pool = pool;
        return t;
    }
    static GameObject* Spawn(GameObject* t, const Vector3& at = Vector3::zero) {
        return SingletonPools::Create(t, at, Quaternion::identity);
    }
    // Gives at most two levels, such as "[GENERATED]/Decals", or just "[GENERATED]" for a copy
    // directly under the root. An object without a parent gives an empty string.
    static std::string ParentName(GameObject* go) {
        engine::Transform* p = go->transform()->parent();
        if (!p) return "";
        engine::Transform* pp = p->parent();
        return (pp ? pp->gameObject()->name + "/" : "") + p->gameObject()->name;
    }
    static int Children(const std::string& pool) {
        // The pool's object must exist, since the result of Find is used unchecked. Sleeping
        // copies stay under it and are counted too, so the number grows only when a new copy is
        // made.
        return GameObject::Find(pool)->transform()->childCount();
    }
    SingletonPools* service = nullptr;
};

TEST_F(PoolsTest, EnablingBuildsTheGeneratedTreeWithOneWatcherPerPool) {
    // The rows follow the order of the children under the root, because the loop matches them by
    // index. The Audio pool's object is called "Sounds", so the name can't be derived from the
    // enum.
    const struct {
        const char* child;
        Pool pool;
    } expected[] = {{"Projectiles", Pool::Projectiles},
                    {"Entities", Pool::Entities},
                    {"Decals", Pool::Decals},
                    {"Sounds", Pool::Audio}};
    GameObject* root = GameObject::Find("[GENERATED]");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->transform()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        GameObject* child = root->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(child->name, expected[i].child);
        auto* watcher = child->GetComponent<PoolWatcher>();
        ASSERT_NE(watcher, nullptr);
        EXPECT_EQ(watcher->pool, expected[i].pool);
        // Each watcher names its own object as the parent for its dead copies, and the service's
        // map leads to that same watcher.
        EXPECT_EQ(watcher->parentForDead.Get(), child);
        EXPECT_EQ(service->pools.at(expected[i].pool).Get(), watcher);
    }
    // A second enable adds no watchers.
    service->SetEnabled(false);
    // Enabling again runs the setup a second time over a tree that already exists.
    service->SetEnabled(true);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->GetComponents<PoolWatcher>().size(),
              1u);
}

TEST_F(PoolsTest, CopiesGoUnderTheirPoolsParentAndPlainOnesUnderGenerated) {
    // A template without CacheMe and one whose pool is None end up in the same place, directly
    // under the root. The other four go under the object of their own pool.
    const struct {
        const char* what;
        Pool pool;
        bool cached;
        const char* parent;
    } cases[] = {
        {"no CacheMe", Pool::None, false, "[GENERATED]"},
        {"pool None", Pool::None, true, "[GENERATED]"},
        {"projectile", Pool::Projectiles, true, "[GENERATED]/Projectiles"},
        {"entity", Pool::Entities, true, "[GENERATED]/Entities"},
        {"decal", Pool::Decals, true, "[GENERATED]/Decals"},
        {"sound", Pool::Audio, true, "[GENERATED]/Sounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* t = Template(c.what, c.pool, c.cached);
        // This overload also takes an owner, which is checked below through the copy's CacheMe.
        GameObject* go = SingletonPools::Create(t, GameObject::Find("services"), {1, 2, 3},
                                                Quaternion::Euler(0, 0, 90));
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(ParentName(go), c.parent);
        EXPECT_TRUE(go->activeInHierarchy());
        EXPECT_NEAR((go->transform()->position() - Vector3(1, 2, 3)).magnitude(), 0, 1e-5f);
        // The first case has no CacheMe, so its copy has no prototype or owner to check.
        if (auto* cache = go->GetComponent<CacheMe>()) {
            EXPECT_EQ(cache->prototype.Get(), t);
            EXPECT_EQ(cache->owner.Get(), GameObject::Find("services"));
        }
    }
    GameObject* made = SingletonPools::CreateNew("Marker");
    EXPECT_EQ(ParentName(made), "[GENERATED]");
}

TEST_F(PoolsTest, DeletedObjectsComeBackLastInFirstOutWithoutNewCopies) {
    GameObject* t = Template("Bullet", Pool::Projectiles);
    GameObject* a = Spawn(t);
    GameObject* b = Spawn(t);
    GameObject* c = Spawn(t);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Children("Projectiles"), 3);
    // Deleting in the order a, b, c leaves c on top of the sleeping copies, so the spawns below
    // must return c, then b, then a.
    for (GameObject* go : {a, b, c}) SingletonPools::Delete(go);
    for (GameObject* go : {a, b, c}) EXPECT_FALSE(go->activeSelf());
    // The pointer is the same but the position is new: a reused copy is moved to the place asked
    // for and made active again.
    EXPECT_EQ(Spawn(t, {5, 0, 0}), c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_NEAR(c->transform()->position().x, 5, 1e-5f);
    EXPECT_EQ(Spawn(t), b);
    EXPECT_EQ(Spawn(t), a);
    EXPECT_EQ(Children("Projectiles"), 3);
    // All three copies are awake at this point, so the pool has nothing to hand out and must make
    // a fourth.
    GameObject* d = Spawn(t);
    EXPECT_NE(d, a);
    EXPECT_EQ(Children("Projectiles"), 4);
    // A double delete puts the object to sleep once.
    SingletonPools::Delete(a);
    SingletonPools::Delete(a);
    EXPECT_EQ(Spawn(t), a);
    // Had the second delete stored the object again, this spawn would return a while it is already
    // in use.
    EXPECT_NE(Spawn(t), a);
}

TEST_F(PoolsTest, PreloadedInstancesSleepFirstAndServeTheNextCreates) {
    GameObject* t = Template("Spark", Pool::Decals);
    // The component goes on the template before preloading, so every copy carries it and reports
    // its hooks.
    t->AddComponent<Poolable>();
    SingletonPools::Preload(t, 3);
    EXPECT_EQ(Children("Decals"), 3);
    // A preloaded copy is told of a despawn as it is put to sleep, without a spawn before it. An
    // OnDespawn must therefore cope with an object that was never spawned.
    EXPECT_EQ(hooks, (std::vector<std::string>(3, "despawn Spark (Clone)")));
    hooks.clear();
    for (int i = 0; i < 3; ++i) ASSERT_NE(Spawn(t), nullptr);
    // The child count stays at three because the spawns woke the preloaded copies.
    EXPECT_EQ(Children("Decals"), 3);
    EXPECT_EQ(hooks, (std::vector<std::string>(3, "spawn Spark (Clone)")));
    // The fourth spawn finds no sleeping copy left and makes a new one.
    Spawn(t);
    EXPECT_EQ(Children("Decals"), 4);
    // Unpooled templates are not preloaded.
    GameObject* plain = Template("Plain", Pool::None);
    SingletonPools::Preload(plain, 2);
    // Copies with pool None would land directly under the root, so four children means that only
    // the pool objects are there.
    EXPECT_EQ(GameObject::Find("[GENERATED]")->transform()->childCount(), 4);
}

TEST_F(PoolsTest, HooksReachEveryPoolableDepthFirstOnEachSpawnAndDespawn) {
    GameObject* t = Template("Root", Pool::Entities);
    t->AddComponent<Poolable>();
    // The tree is Root with the children First and Second, and Deep under First. Like the
    // template, the children are created outside any scene.
    GameObject* first = GameObject::Create("First", engine::Scene());
    first->transform()->SetParent(t->transform());
    GameObject* deep = GameObject::Create("Deep", engine::Scene());
    deep->transform()->SetParent(first->transform());
    GameObject* second = GameObject::Create("Second", engine::Scene());
    second->transform()->SetParent(t->transform());
    for (GameObject* go : {first, deep, second}) go->AddComponent<Poolable>();
    GameObject* go = Spawn(t);
    ASSERT_NE(go, nullptr);
    // One entry for each object of the copy, gathered by its CacheMe.
    ASSERT_EQ(go->GetComponent<CacheMe>()->poolables.size(), 4u);
    // Deep stands before Second because a branch is finished before its sibling starts; going
    // level by level would swap them. Only the root of a copy gets the "(Clone)" suffix.
    const std::vector<std::string> order = {"Root (Clone)", "First", "Deep", "Second"};
    std::vector<std::string> spawned;
    for (const std::string& n : order) spawned.push_back("spawn " + n);
    EXPECT_EQ(hooks, spawned);
    hooks.clear();
    SingletonPools::Delete(go);
    std::vector<std::string> despawned;
    // Despawning uses the same order as spawning, not the reverse.
    for (const std::string& n : order) despawned.push_back("despawn " + n);
    EXPECT_EQ(hooks, despawned);
    hooks.clear();
    // The same object comes back, and its hooks run again in full on reuse.
    EXPECT_EQ(Spawn(t), go);
    EXPECT_EQ(hooks, spawned);
}

TEST_F(PoolsTest, GatheringAgainPicksUpNewPoolablesAndTellsEachOnce) {
    GameObject* t = Template("Root", Pool::Entities);
    t->AddComponent<Poolable>();
    GameObject* go = Spawn(t);
    ASSERT_NE(go, nullptr);
    // This child joins a live copy whose poolables are already gathered, so it has to be picked up
    // by a new call to SetAllReferences.
    GameObject* late = GameObject::Create("Late");
    late->transform()->SetParent(go->transform());
    late->AddComponent<Poolable>();
    CacheMe* cache = go->GetComponent<CacheMe>();
    cache->SetAllReferences();
    // The second call shows that gathering doesn't pile up entries: each poolable still gets a
    // single despawn.
    cache->SetAllReferences();
    hooks.clear();
    SingletonPools::Delete(go);
    EXPECT_EQ(hooks, (std::vector<std::string>{"despawn Root (Clone)", "despawn Late"}));
}

TEST_F(PoolsTest, UnpooledObjectsAreDestroyedAndDisabledCacheMeCopiesPlainly) {
    GameObject* t = Template("Disabled", Pool::Projectiles);
    // Copies take over the disabled state. They are still placed under their pool's object, but
    // deleting them destroys them instead of putting them to sleep.
    t->GetComponent<CacheMe>()->SetEnabled(false);
    GameObject* copy = Spawn(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ParentName(copy), "[GENERATED]/Projectiles");
    GameObject* plain = Spawn(Template("Plain", Pool::None, false));
    GameObject* none = Spawn(Template("None", Pool::None));
    for (GameObject* go : {copy, plain, none}) SingletonPools::Delete(go);
    // The references are taken before the step because the raw pointers can't be used once the
    // objects are destroyed. A reference can still be asked whether its object exists.
    engine::Ref<GameObject> refs[] = {copy, plain, none};
    Engine::Step();
    for (const auto& r : refs) EXPECT_FALSE(engine::Exists(r));
    // Deleted disabled copies never come back: the next create copies again.
    GameObject* again = Spawn(t);
    EXPECT_TRUE(engine::Exists(again));
}

TEST_F(PoolsTest, PooledTemplateWithoutItsWatcherGivesNothing) {
    // Only the map entry goes. The "Decals" object stays in the tree, so its children can still be
    // counted below.
    service->pools.erase(Pool::Decals);
    GameObject* t = Template("Decal", Pool::Decals);
    EXPECT_EQ(Spawn(t), nullptr);
    SingletonPools::Preload(t, 2);
    EXPECT_EQ(Children("Decals"), 0);
    // A null template gives null too, so callers of Create have to check what they get.
    EXPECT_EQ(SingletonPools::Create(nullptr, Vector3::zero, Quaternion::identity), nullptr);
}

TEST_F(PoolsTest, PreloadingATemplateWithoutCacheMeDestroysTheCopyAndSaysSo) {
    // The message is needed in this test, so logging is turned on for the call and set back to
    // None right after the capture.
    DLog::SetDiagnostic(DLog::Level::Normal);
    GameObject* t = Template("Bare", Pool::None, false);
    testing::internal::CaptureStderr();
    // The watcher is called directly because the service's own Preload passes over templates that
    // have no pool.
    service->pools.at(Pool::Entities)->Preload(t);
    const std::string err = testing::internal::GetCapturedStderr();
    DLog::SetDiagnostic(DLog::Level::None);
    EXPECT_NE(err.find("POOL (KB)"), std::string::npos) << err;
    EXPECT_NE(err.find("You preloading an object without CacheMe!"), std::string::npos) << err;
    // The rejected copy goes away in the engine step, so the children are counted only afterwards.
    Engine::Step();
    EXPECT_EQ(Children("Entities"), 0);
    EXPECT_TRUE(service->pools.at(Pool::Entities)->asleepCache.empty());
}

}  // namespace
