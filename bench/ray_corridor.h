// The ray-cast benchmarks' world: a corridor of 200 obstacles and a floor, like a level, and 64
// rays across it at varied heights and angles.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace bench_support {

inline void BuildObstacleCorridor() {
    using namespace engine;
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 50});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 120};
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("obstacle");
        go->transform()->SetPosition({-8.0f + (i * 37 % 17), 0.5f + (i % 3), i * 0.5f});
        if (i % 2)
            go->AddComponent<BoxCollider>()->size = {0.8f, 1, 0.8f};
        else
            go->AddComponent<SphereCollider>()->radius = 0.4f;
    }
    Physics::SyncTransforms();
}

struct CorridorRays {
    static constexpr int kCount = 64;
    engine::Vector3 origin[kCount];
    engine::Vector3 dir[kCount];
    CorridorRays() {
        for (int i = 0; i < kCount; ++i) {
            origin[i] = {-10, 0.3f + (i % 5) * 0.5f, i * 1.5f};
            dir[i] = engine::Vector3{1, -0.02f * (i % 4), 0.1f * ((i % 7) - 3)}.normalized();
        }
    }
};

}  // namespace bench_support
