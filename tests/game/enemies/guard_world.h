// A real world for the guards' suites: the runner's world (project layers, a floor, the runner
// prefab) with the level services a guard needs (game controller, timer, kill referee) and the
// guard prefab. Frames are 1/60 s.
#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/instantiate.h"
#include "engine/core/quaternion.h"
#include "game/enemies/enemy.h"
#include "game/enemies/kills_manager.h"
#include "game/flow/game_controller.h"
#include "kitbag/runtime/singleton_timer.h"
#include "../player/runner_world.h"

namespace guard_test {

class GuardWorld : public runner_test::RunnerWorld {
protected:
    void SetUp() override {
        RunnerWorld::SetUp();
        engine::Engine::frameStep = 1.0 / 60.0;
        engine::GameObject* services = engine::GameObject::Create("Services");
        controller = services->AddComponent<game::GameController>();
        controller->gameStarted = true;
        services->AddComponent<kitbag::SingletonTimer>();
        kills = services->AddComponent<game::KillsManager>();
        kills->crawlRange = 0;
        kills->magneticK = 0.5f;
        Floor(0, -30, 40);
    }

    // The runner standing at `at`, known to the services.
    game::Character* Player(const engine::Vector3& at) {
        game::Character* c = Spawn(at);
        controller->player = c;
        kills->player = c;
        if (c) kills->avgSpeed = c->BaseForwardSpeed();  // the referee started before it came
        return c;
    }
    // A guard of the prefab at `at` looking along `yaw`; its Start runs at the next step, so
    // fields may still be set.
    game::Enemy* Guard(const engine::Vector3& at, float yaw) {
        engine::GameObject* prefab = engine::Assets::LoadPrefab("prefabs/guard.json");
        EXPECT_NE(prefab, nullptr);
        if (!prefab) return nullptr;
        engine::GameObject* go =
            engine::Instantiate(prefab, at, engine::Quaternion::Euler(0, yaw, 0));
        return go->GetComponent<game::Enemy>();
    }
    static float Yaw(const game::Enemy* e) { return e->transform()->eulerAngles().y; }
    static std::string AnimState(const game::Enemy* e) {
        return std::string(e->animator->GetCurrentAnimatorStateInfo(0).name);
    }
    // Wrapped difference a - b in (-180, 180].
    static float AngleDiff(float a, float b) {
        float d = std::fmod(a - b, 360.0f);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        return d;
    }

    game::GameController* controller = nullptr;
    game::KillsManager* kills = nullptr;
};

}  // namespace guard_test
