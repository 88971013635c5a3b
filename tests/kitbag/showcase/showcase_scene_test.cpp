// The framework showcase scene run headless for ten seconds from its file: the timer spawns
// pooled balls that are reused, the pad's collision trigger despawns them and, through the relay,
// shakes the camera pivot and counts the landings, and the spawn ring's mesh is rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "kitbag/procedural/progress_bar_mesh.h"
#include "kitbag/runtime/singleton_pools.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/variables/integer_variable.h"

namespace showcase_test {

// Counts the raises of one trigger.
class RaiseCounter : public engine::Behaviour {
    HUSHRUN_TYPE(RaiseCounter, engine::Behaviour)
public:
    void Listen(kitbag::SimpleTrigger* t) {
        t->AddCallback(this, kitbag::Trigger::RaiseFunction::Bind<&RaiseCounter::Raised>(this));
    }
    void Raised() { ++count; }
    int count = 0;
};
HUSHRUN_REGISTER_TYPE(RaiseCounter)

}  // namespace showcase_test

namespace {

using engine::GameObject;
using showcase_test::RaiseCounter;

class ShowcaseSceneTest : public kitbag_test::KitbagTest {
protected:
    void SetUp() override {
        KitbagTest::SetUp();
        std::vector<engine::ContentError> errors;
        ASSERT_TRUE(engine::Content::Initialize(errors));
        ASSERT_TRUE(errors.empty());
    }
    void TearDown() override {
        engine::SceneManager::SetSceneResolver({});
        KitbagTest::TearDown();
    }
    static RaiseCounter* Count(const std::string& triggerPath) {
        auto* trigger = engine::Assets::Load<kitbag::SimpleTrigger>(triggerPath);
        EXPECT_NE(trigger, nullptr) << triggerPath;
        auto* counter = GameObject::Create("count " + triggerPath)->AddComponent<RaiseCounter>();
        if (trigger) counter->Listen(trigger);
        return counter;
    }
};

TEST_F(ShowcaseSceneTest, RunsItsPiecesOnItsOwn) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("scenes/showcase.json",
                                                   engine::LoadSceneMode::Single, error))
        << error;
    RaiseCounter* spawns = Count("assets/triggers/showcase_spawn.json");
    RaiseCounter* landings = Count("assets/triggers/showcase_landed.json");
    RaiseCounter* shakes = Count("assets/triggers/showcase_shake.json");
    RaiseCounter* counts = Count("assets/triggers/showcase_count.json");
    GameObject* pivot = GameObject::Find("ShakePivot");
    GameObject* ring = GameObject::Find("SpawnProgress");
    ASSERT_TRUE(pivot && ring);
    auto* bar = ring->GetComponent<kitbag::ProgressBarMesh>();
    ASSERT_NE(bar, nullptr);

    float largestShake = 0;
    int ringChanges = 0;
    std::vector<engine::Vector3> lastRing;
    for (int frame = 0; frame < 600; ++frame) {
        engine::Engine::Step();
        largestShake = std::max(largestShake, pivot->transform()->localPosition().magnitude());
        if (bar->mesh() && bar->mesh()->vertices != lastRing) {
            ++ringChanges;
            lastRing = bar->mesh()->vertices;
        }
    }

    // One spawn a second for ten seconds.
    EXPECT_GE(spawns->count, 9);
    EXPECT_LE(spawns->count, 10);
    // Every ball but the one still falling landed, and the relay reached both outputs each time.
    EXPECT_GE(landings->count, spawns->count - 1);
    EXPECT_EQ(shakes->count, landings->count);
    EXPECT_EQ(counts->count, landings->count);
    auto* landed =
        engine::Assets::Load<kitbag::IntegerVariable>("assets/variables/ShowcaseLanded.json");
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->Value(), landings->count);

    // The pool made far fewer balls than it handed out.
    GameObject* entities = kitbag::SingletonPools::GetPoolDefaultParent(kitbag::Pool::Entities);
    ASSERT_NE(entities, nullptr);
    const int made = entities->transform()->childCount();
    EXPECT_GE(made, 1);
    EXPECT_LT(made, spawns->count);

    EXPECT_GT(largestShake, 0.01f);
    // The ring fills towards every spawn, so its mesh is rebuilt many times.
    EXPECT_GT(ringChanges, 2 * spawns->count);
}

TEST_F(ShowcaseSceneTest, RepeatedLoadsLeaveNoSubscriptionsBehind) {
    const char* triggers[] = {
        "assets/triggers/showcase_spawn.json", "assets/triggers/showcase_landed.json",
        "assets/triggers/showcase_shake.json", "assets/triggers/showcase_count.json"};
    // Subscriptions held by the four triggers after each load (and a few frames of play).
    std::vector<size_t> held;
    for (int load = 0; load < 40; ++load) {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("scenes/showcase.json",
                                                       engine::LoadSceneMode::Single, error))
            << error;
        engine::Engine::Run(3);
        size_t total = 0;
        for (const char* path : triggers) {
            auto* t = engine::Assets::Load<kitbag::SimpleTrigger>(path);
            ASSERT_NE(t, nullptr) << path;
            total += t->SubscriptionCount();
        }
        held.push_back(total);
    }
    RecordProperty("subscriptions_after_each_load", testing::PrintToString(held));
    const size_t early = *std::max_element(held.begin(), held.begin() + 20);
    const size_t late = *std::max_element(held.begin() + 20, held.end());
    // Dead ones are swept in batches, so the count rises and falls; allow one load's worth.
    EXPECT_LE(late, early + held[0])
        << "subscriptions grow with every load: " << testing::PrintToString(held);
}

}  // namespace
