// Steady physics allocates nothing at the malloc level: pooled bodies switched off and on again,
// with their contacts starting and ending each time, reuse what the first rounds made.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "physics_fixture.h"
#include "support/alloc_counter.h"

namespace {

using namespace engine;

class PhysicsAllocationTest : public physics_support::PhysicsTest {};

TEST_F(PhysicsAllocationTest, PooledBodiesComingAndGoingAllocateNothing) {
    if (!alloc_count::Available()) GTEST_SKIP() << "no malloc hooks in sanitizer builds";
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<GameObject*> crates;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("crate");
        go->AddComponent<BoxCollider>();
        go->AddComponent<SphereCollider>()->center = {0, 0.5f, 0};  // a compound of two
        go->AddComponent<Rigidbody>();
        crates.push_back(go);
    }
    // As a pool does: put away, then dropped again, touching the floor and each other.
    auto round = [&] {
        for (GameObject* go : crates) go->SetActive(false);
        Steps(2);
        for (size_t i = 0; i < crates.size(); ++i) {
            crates[i]->transform()->SetPosition({0.6f * static_cast<float>(i), 0.6f, 0});
            crates[i]->SetActive(true);
        }
        Steps(12);
    };
    round();
    round();  // the first rounds fill the pools
    alloc_count::Scope scope;
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(scope.Counted().engine, 0);
}

}  // namespace
