// A scene file wiring a timer source through a shooter (with its pooled bullet prefab) to a
// destroyer: loading, subscribing at start, the preload and the chain of raises in one frame;
// and a misspelt field named with its file and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "kitbag/runtime/cache_me.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/triggers/trigger_to_destroy.h"
#include "kitbag/triggers/trigger_to_shoot.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;

// Content root and scene resolver are shared by the whole process, so SetUp points them at the
// test's own files and TearDown takes that back.
class TriggerSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Read before SetRoot, or TearDown would restore the test folder.
        previousRoot = engine::Content::Root();
        engine::Content::SetRoot(HUSHRUN_TEST_DATA "/kitbag_triggers");
        engine::Content::InstallSceneResolver();
    }
    // The base tears down first, while root and resolver are still the test's; then the resolver
    // is emptied and the old root returns.
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneManager::SetSceneResolver({});
        engine::Content::SetRoot(previousRoot);
    }
    std::string previousRoot;
};

TEST_F(TriggerSceneTest, TimerShootsAPooledBulletAndTheShotDestroysTheCrate) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("scenes/armory.json",
                                                   engine::LoadSceneMode::Single, error))
        << error;
    auto* gun = GameObject::Find("Gun")->GetComponent<kitbag::TriggerToShoot>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->reloadCD.time, 0.5f);
    // A Ref instead of a raw pointer, since the crate is asked about after it has been destroyed.
    engine::Ref<GameObject> crate = GameObject::Find("Crate");
    GameObject* projectiles = GameObject::Find("Projectiles");
    ASSERT_NE(projectiles, nullptr);
    EXPECT_EQ(projectiles->transform()->parent()->gameObject()->name, "[GENERATED]");
    // The parent exists as soon as the scene is loaded, but its bullets are made in the first
    // frame.
    EXPECT_EQ(projectiles->transform()->childCount(), 0);

    engine::Engine::Step();
    // The bullet in flight is one of the 1000 preloaded, woken, not an extra 1001st.
    ASSERT_EQ(projectiles->transform()->childCount(), 1000);
    std::vector<GameObject*> flying;
    for (int i = 0; i < projectiles->transform()->childCount(); ++i) {
        GameObject* b = projectiles->transform()->GetChild(i)->gameObject();
        if (b->activeSelf()) flying.push_back(b);
    }
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->name, "Bullet (Clone)");
    EXPECT_EQ(flying[0]->GetComponent<kitbag::CacheMe>()->pool, kitbag::Pool::Projectiles);
    EXPECT_NEAR((flying[0]->transform()->position() - engine::Vector3(3, 1, 0)).magnitude(), 0,
                1e-5f);
    // Loading by path answers the same instance the scene's components raised, so the author of
    // that raise can be read here.
    auto* tick = engine::Assets::Load<kitbag::SimpleTrigger>("assets/triggers/Tick.json");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->AuthorGO(), GameObject::Find("Clock"));
    auto* shot = engine::Assets::Load<kitbag::SimpleTrigger>("assets/triggers/Shot.json");
    EXPECT_EQ(shot->AuthorGO(), gun->gameObject());
    ASSERT_TRUE(engine::Exists(crate));
    // The shot marks the crate in the same frame, while the object itself still exists.
    EXPECT_TRUE(crate->GetComponent<kitbag::TriggerToDestroy>()->destructed);

    // The crate goes 0.02 s after its destruction.
    engine::Engine::Run(2);
    EXPECT_FALSE(engine::Exists(crate));
}

TEST_F(TriggerSceneTest, MisspeltFieldIsNamedWithItsPlace) {
    std::vector<engine::ContentError> errors;
    EXPECT_FALSE(engine::Content::CheckFile("scenes/misspelt.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    const std::string text = errors[0].ToString();
    EXPECT_NE(text.find("scenes/misspelt.json"), std::string::npos) << text;
    EXPECT_NE(text.find("/objects/0/components/0/fields/reloadCd"), std::string::npos) << text;
    // The search is case-sensitive and the path above holds reloadCd, so this matches only if the
    // message also gives the proper spelling.
    EXPECT_NE(text.find("reloadCD"), std::string::npos) << text;
}

}  // namespace
