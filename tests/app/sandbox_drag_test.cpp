// The sandbox's drag control: pressing on the capsule and moving the pointer pulls it along;
// pressing on empty floor moves nothing.
#include "app/sandbox_drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class SandboxDragTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::vector<ContentError> errors;
        ASSERT_TRUE(Content::Initialize(errors));
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/sandbox.json", LoadSceneMode::Single, error))
            << error;
        Engine::Run(90);  // let the capsule land
        capsule = GameObject::Find("Capsule")->GetComponent<Rigidbody>();
        ASSERT_NE(capsule, nullptr);
        ASSERT_NE(Camera::main(), nullptr);
    }
    void TearDown() override {
        SceneManager::SetSceneResolver({});
        EngineTest::TearDown();
    }
    Vector2 ScreenOf(const Vector3& world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    void Drag(Vector2 from, Vector2 to, int frames) {
        Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseDown, 0, from));
        Engine::Step();
        for (int i = 1; i <= frames; ++i) {
            Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseMove, 0,
                                                from + (to - from) * (float(i) / frames)));
            Engine::Step();
        }
        Engine::Run(30);  // held still at the end
        Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseUp, 0, to));
        Engine::Step();
    }
    Rigidbody* capsule = nullptr;
};

TEST_F(SandboxDragTest, DraggingTheCapsulePullsItUnderThePointer) {
    Vector3 start = capsule->position();
    Vector3 goal = start + Vector3(-4, 0, -3);
    Drag(ScreenOf(start), ScreenOf(goal), 30);
    Vector3 end = capsule->position();
    EXPECT_NEAR(end.x, goal.x, 0.6f);
    EXPECT_NEAR(end.z, goal.z, 0.6f);
}

// The simulation is deterministic, so a press on bare floor must leave every body exactly where
// the same frames without input leave it.
TEST_F(SandboxDragTest, PressingOnBareFloorMovesNothing) {
    auto bodies = [] {
        std::vector<Vector3> out;
        for (Rigidbody* b : FindObjectsOfType<Rigidbody>()) out.push_back(b->position());
        return out;
    };
    const Vector3 bareFloor(0, 0, -12);
    Drag(ScreenOf(bareFloor), ScreenOf(bareFloor + Vector3(3, 0, 0)), 20);
    std::vector<Vector3> pressed = bodies();

    SetUp();  // the same scene again, the same frames, no input
    Engine::Run(1 + 20 + 30 + 1);
    std::vector<Vector3> untouched = bodies();
    ASSERT_EQ(pressed.size(), untouched.size());
    for (size_t i = 0; i < pressed.size(); ++i)
        EXPECT_LT((pressed[i] - untouched[i]).magnitude(), 1e-4f) << "body " << i;
}

}  // namespace
