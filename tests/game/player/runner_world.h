// A real engine world for the runner's suites: the project's layers and fixed step, the runner
// prefab, static blocks to run on, and the shared stick and speed variables that drive it. One
// frame is one physics step here.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/character.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/vector2_variable.h"

namespace runner_test {

// Added after the runner, so its fixed update runs after the runner's and before the physics
// step: it sees the velocity the runner set.
class VelocityProbe : public engine::Behaviour {
    HUSHRUN_TYPE(VelocityProbe, engine::Behaviour)
public:
    engine::Vector3 velocity;
    void FixedUpdate() override {
        if (auto* rb = GetComponent<engine::Rigidbody>()) velocity = rb->velocity();
    }
};

class RunnerWorld : public kitbag_test::KitbagTest {
protected:
    void SetUp() override {
        KitbagTest::SetUp();
        // A reset restores the default project, so the game's project is loaded after it (the
        // physics world picks up its collision matrix as it loads).
        engine::Engine::Reset();
        std::vector<engine::ContentError> errors;
        ASSERT_TRUE(engine::Content::LoadProject(errors));
        savedFrame_ = engine::Engine::frameStep;
        engine::Engine::frameStep = engine::Time::fixedDeltaTime;
        stick = engine::Assets::Load<kitbag::Vector2Variable>("assets/variables/Stick.json");
        speed = engine::Assets::Load<kitbag::FloatVariable>("assets/variables/SpeedK.json");
        ASSERT_TRUE(stick && speed);
        stick->SetValue(engine::Vector2(0, 1));
        speed->SetValue(0);
    }
    void TearDown() override {
        engine::Engine::frameStep = savedFrame_;
        engine::Time::timeScale = 1;
        KitbagTest::TearDown();
    }

    // The runner prefab standing at `position`, after its first step (so it has started).
    game::Character* Spawn(const engine::Vector3& position) {
        engine::GameObject* prefab = engine::Assets::LoadPrefab("prefabs/runner.json");
        EXPECT_NE(prefab, nullptr);
        if (!prefab) return nullptr;
        engine::GameObject* go =
            engine::Instantiate(prefab, position, engine::Quaternion::identity);
        auto* c = go->GetComponent<game::Character>();
        Steps(1);
        return c;
    }
    // A static box between two corners on a layer.
    static engine::BoxCollider* Block(const std::string& name, const engine::Vector3& min,
                                      const engine::Vector3& max,
                                      const std::string& layer = "Ground") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->layer = engine::LayerMask::NameToLayer(layer);
        go->transform()->SetPosition((min + max) * 0.5f);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = max - min;
        return box;
    }
    // A floor whose top is at height y, from z0 to z1 (x from -10 to 10).
    static engine::BoxCollider* Floor(float y, float z0, float z1,
                                      const std::string& name = "Floor") {
        return Block(name, {-10, y - 1, z0}, {10, y, z1});
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step();
    }
    // Steps until `done` holds (true) or `limit` steps have run (false).
    template <class F>
    static bool StepUntil(F done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine::Engine::Step();
        }
        return done();
    }
    void Drive(const engine::Vector2& s, float k) {
        stick->SetValue(s);
        speed->SetValue(k);
    }
    static engine::Vector3 Position(const game::Character* c) { return c->transform()->position(); }
    static float Yaw(const game::Character* c) { return c->transform()->eulerAngles().y; }
    static std::string StateName(const game::Character* c) {
        const engine::Animator* a = c->animator.Get();
        if (!a) return "";
        auto next = a->GetNextAnimatorStateInfo(0);
        return std::string(next.name.empty() ? a->GetCurrentAnimatorStateInfo(0).name : next.name);
    }

    kitbag::Vector2Variable* stick = nullptr;
    kitbag::FloatVariable* speed = nullptr;

private:
    double savedFrame_ = 1.0 / 60.0;
};

}  // namespace runner_test
