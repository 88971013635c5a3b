// The game controller: run settings at the level start, landing shakes by fall height through
// the character's landing trigger, the kill and death shakes, and the restart.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "game/flow/game_controller.h"
#include "game/player/runner_world.h"
#include "kitbag/runtime/shake_transform.h"

namespace {

using game::Character;
using State = Character::MyState;
using engine::GameObject;
using kitbag::ShakeTransformEventData;

// Checks which shake profile GameController starts and what it does to global run settings and the
// active scene. SetUp wires a controller with the landing trigger asset, four profiles and the two
// height limits, then creates a separate ShakeTransform whose event list shows what was started.
// Landings are tested twice: by asking LandingShakeFor directly, and by letting a real character
// jump, fall and land so that the height travels through the trigger. Profiles are compared by
// pointer, so a test has to use the same loaded objects the controller holds.
class GameControllerTest : public runner_test::RunnerWorld {
protected:
    void SetUp() override {
        RunnerWorld::SetUp();
        GameObject* services = GameObject::Create("Services");
        controller = services->AddComponent<game::GameController>();
        controller->playerLandTrig =
            engine::Assets::Load<kitbag::SimpleTrigger>("assets/triggers/PlayerLanded.json");
        controller->shakeSmall = Shake("land_small");
        controller->shakeBig = Shake("land_big");
        controller->shakeDeath = Shake("death");
        controller->shakeKill = Shake("kill");
        controller->shakeHeightSmall = 2;
        controller->shakeHeightBig = 4;
        shaker = GameObject::Create("Pivot")->AddComponent<kitbag::ShakeTransform>();
    }
    static ShakeTransformEventData* Shake(const std::string& name) {
        auto* d = engine::Assets::Load<ShakeTransformEventData>("assets/shakes/" + name + ".json");
        // An EXPECT, because gtest's fatal ASSERT macros cannot be used in a function that returns
        // a value. A missing file therefore yields null and the test goes on.
        EXPECT_NE(d, nullptr) << name;
        return d;
    }
    // The shake the last landing started, or null.
    const ShakeTransformEventData* LastShake() const {
        return shaker->shakeEvents.empty() ? nullptr : shaker->shakeEvents.back().data.Get();
    }

    game::GameController* controller = nullptr;
    kitbag::ShakeTransform* shaker = nullptr;
};

TEST_F(GameControllerTest, FallHeightsAroundTheThresholdsPickTheShake) {
    struct Case {
        float h;
        const char* shake;  // "" for none
    };
    // The two limits behave differently at the edge: a fall of exactly 2 gives no shake, while
    // exactly 4 already gives the big one. Zero and negative heights give none.
    const Case cases[] = {{0, ""},          {1.9f, ""},    {2.0f, ""},  {2.01f, "small"},
                          {3.99f, "small"}, {4.0f, "big"}, {12, "big"}, {-1, ""}};
    for (const Case& k : cases) {
        const ShakeTransformEventData* s = controller->LandingShakeFor(k.h);
        const std::string got = !s                                  ? ""
                                : s == controller->shakeSmall.Get() ? "small"
                                : s == controller->shakeBig.Get()   ? "big"
                                                                    : "other";
        EXPECT_EQ(got, k.shake) << "h " << k.h;
    }
}

TEST_F(GameControllerTest, ALandingShakesByTheHeightItFellFrom) {
    struct Case {
        float floorY;  // the runner jumps 1 up from height 0 (fall height 1 - floorY)
        const char* shake;
    };
    // The fall heights are 1.5, 3 and 5, which lie below, between and above the limits of 2 and 4.
    const Case cases[] = {{-0.5f, ""}, {-2, "small"}, {-4, "big"}};
    for (const Case& k : cases) {
        engine::BoxCollider* floor = Floor(k.floorY, -5, 5);
        engine::BoxCollider* ledge = Block("Ledge", {-0.5f, -1, -0.5f}, {0.5f, 0, 0.5f});
        Character* c = Spawn({0, 0, 0});
        ASSERT_NE(c, nullptr);
        // Lets the runner settle on the ledge first; the list is then cleared so that nothing from
        // this phase is taken for the landing under test.
        Steps(2);
        shaker->shakeEvents.clear();
        // Removed at once, so the runner comes down on the lower floor instead of back on the
        // ledge.
        engine::DestroyImmediate(ledge->gameObject());
        c->JumpUp(1, 0.5f, true);
        // Gives up after 200 steps, so a runner that never lands fails the test instead of hanging
        // it.
        ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Grounded; }, 200));
        const ShakeTransformEventData* s = LastShake();
        const std::string got = !s                                  ? ""
                                : s == controller->shakeSmall.Get() ? "small"
                                : s == controller->shakeBig.Get()   ? "big"
                                                                    : "other";
        EXPECT_EQ(got, k.shake) << "floor " << k.floorY;
        // Both must go before the next case: the floor left at -0.5 would catch the runner before
        // it reached the one at -2.
        engine::DestroyImmediate(c->gameObject());
        engine::DestroyImmediate(floor->gameObject());
    }
}

TEST_F(GameControllerTest, KillAndDeathShakesStartTheirProfiles) {
    Steps(1);
    controller->ShakeKill();
    EXPECT_EQ(LastShake(), controller->shakeKill.Get());
    controller->ShakeDeath();
    EXPECT_EQ(LastShake(), controller->shakeDeath.Get());
    // The second shake is added beside the first, which is still in the list; it does not replace
    // it.
    EXPECT_EQ(shaker->shakeEvents.size(), 2u);
}

TEST_F(GameControllerTest, TheLevelStartUndoesSlowMotionAndSetsTheRunSettings) {
    // Each setting is first given a value other than the expected one, so the checks below cannot
    // pass on defaults.
    engine::Time::timeScale = 0.5f;
    engine::Application::targetFrameRate = -1;
    engine::Input::multiTouchEnabled = true;
    GameObject::Create("Level")->AddComponent<game::GameController>();
    Steps(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_FALSE(engine::Input::multiTouchEnabled);
}

TEST_F(GameControllerTest, RestartReloadsTheActiveSceneByName) {
    engine::SceneManager::SetBuildList({{"a", "scenes/a.json"}});
    // The factory builds nothing, so the scene loads empty and the test adds its own controller to
    // it.
    engine::SceneManager::RegisterSceneFactory("scenes/a.json", [](engine::Scene) {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("a"));
    Steps(1);
    const engine::Scene before = engine::SceneManager::GetActiveScene();
    auto* c = GameObject::Create("Controller", before)->AddComponent<game::GameController>();
    c->gameStarted = true;
    c->Restart();
    // The new scene is looked up after a step, which gives the reload a frame to take effect.
    Steps(1);
    const engine::Scene after = engine::SceneManager::GetActiveScene();
    EXPECT_EQ(after.name(), "a");
    // The name alone would also match if nothing had been reloaded; a different scene handle shows
    // that a new one took its place.
    EXPECT_NE(after, before);
}

}  // namespace
