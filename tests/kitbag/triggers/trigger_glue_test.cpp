// The content glue actions: calls made on a raise, spawns through the pools that reuse what was
// handed back, and hand-backs of a collision's other party; each also read from content.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "kitbag/runtime/cache_me.h"
#include "kitbag/runtime/singleton_pools.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/triggers/collision_trigger.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/triggers/trigger_to_calls.h"
#include "kitbag/triggers/trigger_to_despawn.h"
#include "kitbag/triggers/trigger_to_spawn.h"
#include "kitbag/variables/variable_changer.h"
#include "support/field_round_trip.h"

namespace {

using namespace kitbag;
using content_support::CheckFieldCases;
using engine::Engine;
using engine::GameObject;
using engine::Vector3;

// Holds two triggers made by hand rather than loaded from content. As members they live past
// TearDown, so the raw pointers the tests store in components stay good through a whole test body.
class TriggerGlueTest : public kitbag_test::KitbagTest {
protected:
    // Enter comes first, then the triggers, whose OnLoaded is called here since no asset loader
    // does it, and last the pools component that spawning and handing back go through.
    void SetUp() override {
        KitbagTest::SetUp();
        Enter("a");
        go.OnLoaded();
        back.OnLoaded();
        GameObject::Create("pools")->AddComponent<SingletonPools>();
    }
    SimpleTrigger go;
    CollisionTrigger back;
};

// Each reference is tested before anything inside it is read, so a file that fails to resolve
// shows as a failed case instead of a null dereference.
TEST_F(TriggerGlueTest, FieldsReadFromContent) {
    CheckFieldCases<TriggerToCalls>({
        {"trigger", "\"assets/triggers/showcase_shake.json\"",
         "\"assets/triggers/showcase_shake.json\"",
         [](const TriggerToCalls& t) { return t.trigger && t.trigger->name == "showcase_shake"; }},
        {"calls", R"([{"target": "assets/shakes/landing.json", "method": "ShakeUp"}])",
         R"([{"target": "assets/shakes/landing.json", "method": "ShakeUp"}])",
         [](const TriggerToCalls& t) {
             return t.calls.calls.size() == 1 && t.calls.calls[0].method == "ShakeUp";
         }},
    });
    CheckFieldCases<TriggerToSpawn>({
        {"prototype", "\"prefabs/showcase_ball.json\"", "\"prefabs/showcase_ball.json\"",
         [](const TriggerToSpawn& t) {
             return t.prototype && t.prototype->GetComponent<CacheMe>() != nullptr;
         }},
        {"triggerOnSpawn", "null", "null",
         [](const TriggerToSpawn& t) { return !t.triggerOnSpawn; }},
        {"preload", "3", "3", [](const TriggerToSpawn& t) { return t.preload == 3; }},
    });
    CheckFieldCases<TriggerToDespawn>({
        {"trigger", "\"assets/triggers/showcase_landed.json\"",
         "\"assets/triggers/showcase_landed.json\"",
         [](const TriggerToDespawn& t) { return t.trigger.Get() != nullptr; }},
    });
}

TEST_F(TriggerGlueTest, CallsRunInOrderOnEachRaise) {
    GameObject* holder = GameObject::Create("holder");
    auto* changer = holder->AddComponent<VariableChanger>();
    changer->max = 100;
    auto* calls = holder->AddComponent<TriggerToCalls>();
    calls->trigger = &go;
    // Increase is listed twice: entries are not merged, so one raise runs +1, +1, -1 and nets one.
    // From 0 that gives 1 after the first raise and 2 after the second; merged entries would leave
    // 0.
    for (const char* method : {"Increase", "Increase", "Decrease"})
        calls->calls.calls.push_back({engine::Ref<engine::Object>(changer), method, {}});
    // Runs a frame so the component subscribes to its trigger; a raise before this would find no
    // listener.
    Engine::Step();
    go.Raise(nullptr);
    go.Raise(nullptr);
    EXPECT_EQ(changer->variable.Value(), 2);
}

TEST_F(TriggerGlueTest, SpawnsReuseWhatWasHandedBack) {
    GameObject* prototype = GameObject::Create("ball");
    // The pool named here decides under which parent the copies are filed, which is where the test
    // looks for them below.
    prototype->AddComponent<CacheMe>()->pool = Pool::Entities;
    GameObject* spawnerObject = GameObject::Create("spawner");
    spawnerObject->transform()->SetPosition(Vector3(1, 5, 0));
    auto* spawner = spawnerObject->AddComponent<TriggerToSpawn>();
    spawner->trigger = &go;
    spawner->prototype = prototype;
    GameObject* pad = GameObject::Create("pad");
    pad->AddComponent<TriggerToDespawn>()->trigger = &back;
    Engine::Step();

    go.Raise(nullptr);
    GameObject* entities = SingletonPools::GetPoolDefaultParent(Pool::Entities);
    ASSERT_EQ(entities->transform()->childCount(), 1);
    GameObject* first = entities->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 5, 0));

    // The pad's own object and an object already asleep are left alone.
    back.Raise(nullptr, pad, Vector3());
    EXPECT_TRUE(engine::Exists(pad) && pad->activeSelf());
    // Hands back the copy: it is switched off, not destroyed, and keeps its place under the pool's
    // parent.
    back.Raise(nullptr, first, Vector3());
    EXPECT_FALSE(first->activeSelf());
    // If this second hand-back were stored as well, the two raises below could both take the same
    // object and leave one child instead of two.
    back.Raise(nullptr, first, Vector3());

    // Moves the sleeping copy away, so the position check at the end proves that a reused copy is
    // placed at the spawner again.
    first->transform()->SetPosition(Vector3(9, 9, 9));
    go.Raise(nullptr);
    go.Raise(nullptr);
    // One raise wakes the old copy, the other finds none left and makes a second.
    EXPECT_EQ(entities->transform()->childCount(), 2);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 5, 0));
}

TEST_F(TriggerGlueTest, PreloadedCopiesAreTheOnesSpawned) {
    GameObject* prototype = GameObject::Create("ball");
    prototype->AddComponent<CacheMe>()->pool = Pool::Entities;
    auto* spawner = GameObject::Create("spawner")->AddComponent<TriggerToSpawn>();
    spawner->trigger = &go;
    spawner->prototype = prototype;
    // Set before the first frame, in which the copies are made.
    spawner->preload = 2;
    Engine::Step();
    // Copies of the template in the scene, awake ones only or all.
    auto copies = [](bool includeAsleep) {
        size_t n = 0;
        // Walks all loaded scenes, so a copy is counted wherever its pool parent lives.
        for (engine::SceneData* scene : engine::SceneManager::LoadedScenes())
            for (GameObject* root : scene->roots)
                n += root->GetComponentsInChildren<CacheMe>(includeAsleep).size();
        return n;
    };
    // The template and two sleeping copies.
    ASSERT_EQ(copies(true), 3u);
    EXPECT_EQ(copies(false), 1u);
    go.Raise(nullptr);
    go.Raise(nullptr);
    EXPECT_EQ(copies(true), 3u);  // the preloaded ones, woken
    EXPECT_EQ(copies(false), 3u);
    go.Raise(nullptr);  // past the preload: a new one
    EXPECT_EQ(copies(true), 4u);
}

}  // namespace
