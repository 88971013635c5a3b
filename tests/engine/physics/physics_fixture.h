// Helpers for physics suites: a fresh engine per test and quick ways to make colliders.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace physics_support {

// Gives each test default project settings and a fresh engine, then offers static helpers that
// place colliders and run time forward. The settings are global, so they are put back on both
// sides of the test: before the base set-up, which then starts from defaults, and after the base
// tear-down. Suites that override SetUp or TearDown must call these versions too.
class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::ProjectSettings::Current() = engine::ProjectSettings{};
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::ProjectSettings::Current() = engine::ProjectSettings{};
    }

    // Adds no Rigidbody, so the box is static until a test gives it one. The size is the full
    // extent: 1 deep at z = 10 spans 9.5 to 10.5.
    static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& pos,
                                    const engine::Vector3& size = engine::Vector3::one) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->size = size;
        return c;
    }
    static engine::SphereCollider* Sphere(const std::string& name, const engine::Vector3& pos,
                                          float radius) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        return c;
    }
    // Runs whole fixed steps (one frame per step).
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(engine::Time::fixedDeltaTime);
    }
};

}  // namespace physics_support
