// TransformExtended: every style of every channel under a moved, turned and doubled parent.
#include "kitbag/runtime/transform_extended.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using kitbag::TransformExtended;
using Style = TransformExtended::UpdaterStyle;

// Places a child under a parent whose position, turn and scale all differ from identity, so a
// mix-up of local and global values shows up as a wrong number. The first test runs a table: a
// case picks one channel and one style, seeds that channel's reference, steps the engine one
// frame, then checks both the transform and the reference. Styles that set must carry the
// reference into the transform, and styles that read must overwrite the seed. The second test
// replaces the direct value with a shared variable and checks that a read reaches the variable and
// its listener.
enum class Channel { Position, Rotation, Scale };

class TransformExtendedTest : public testing_support::EngineTest {
protected:
    // The base SetUp has to come first, because the scene and the parent are made in the engine it
    // prepares. The scale is the same on all axes, so a turned child is not skewed and its
    // lossyScale stays exact.
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("follow");
        parent = engine::GameObject::Create("parent")->transform();
        parent->SetPosition(Vector3(1, 2, 3));
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale(Vector3(2, 2, 2));
    }
    Transform* parent = nullptr;
};

// Start values differ from the seeded ones in all three channels, so a frame that does nothing
// cannot pass for a set or a read.
TEST_F(TransformExtendedTest, EachStyleOfEachChannel) {
    const Vector3 value(4, 6, 8);
    const Vector3 angles(10, 20, 30);
    const Vector3 startLocal(1, 0, 0);
    const Quaternion startLocalTurn = Quaternion::Euler(0, 45, 0);
    const Vector3 startScale(3, 3, 3);
    struct Case {
        const char* name;
        Channel channel;
        Style style;
        // Checks the object and the reference after one frame.
        std::function<void(Transform*, const kitbag::Vector3Reference&)> check;
    };
    // The checks capture the constants above by reference, so the table is only usable inside this
    // test.
    const Case cases[] = {
        {"position set global", Channel::Position, Style::SetGlobal,
         [&](Transform* t, auto&) { EXPECT_EQ(t->position(), value); }},
        {"position set local", Channel::Position, Style::SetLocal,
         [&](Transform* t, auto&) { EXPECT_EQ(t->localPosition(), value); }},
        {"position read global", Channel::Position, Style::ReadGlobal,
         [&](Transform* t, auto& r) {
             EXPECT_EQ(r.Value(), t->position());
             EXPECT_EQ(r.Value(), Vector3(1, 2, 1)) << "one local unit along x is two along -z";
         }},
        {"position read local", Channel::Position, Style::ReadLocal,
         [&](Transform*, auto& r) { EXPECT_EQ(r.Value(), startLocal); }},
        {"position do nothing", Channel::Position, Style::DoNothing,
         [&](Transform* t, auto& r) {
             EXPECT_EQ(t->localPosition(), startLocal);
             // The seed survives too: the style neither applies the reference nor refreshes it.
             EXPECT_EQ(r.Value(), value);
         }},
        {"rotation set global", Channel::Rotation, Style::SetGlobal,
         [&](Transform* t, auto&) { EXPECT_EQ(t->rotation(), Quaternion::Euler(angles)); }},
        {"rotation set local", Channel::Rotation, Style::SetLocal,
         [&](Transform* t, auto&) { EXPECT_EQ(t->localRotation(), Quaternion::Euler(angles)); }},
        {"rotation read global", Channel::Rotation, Style::ReadGlobal,
         [&](Transform*, auto& r) {
             // Turns are compared rather than angles, since one turn can be written as several
             // Euler triples. Parent and child both turn about y, so 90 + 45 gives 135.
             EXPECT_EQ(Quaternion::Euler(r.Value()), Quaternion::Euler(0, 135, 0));
         }},
        {"rotation read local", Channel::Rotation, Style::ReadLocal,
         [&](Transform*, auto& r) { EXPECT_EQ(r.Value(), Vector3(0, 45, 0)); }},
        {"scale set global", Channel::Scale, Style::SetGlobal,
         [&](Transform* t, auto&) {
             EXPECT_EQ(t->localScale(), value * 0.5f) << "half the value under a doubled parent";
             EXPECT_EQ(t->lossyScale(), value);
         }},
        {"scale set local", Channel::Scale, Style::SetLocal,
         [&](Transform* t, auto&) { EXPECT_EQ(t->localScale(), value); }},
        {"scale read global", Channel::Scale, Style::ReadGlobal,
         [&](Transform*, auto& r) { EXPECT_EQ(r.Value(), Vector3(6, 6, 6)); }},
        {"scale read local", Channel::Scale, Style::ReadLocal,
         [&](Transform*, auto& r) { EXPECT_EQ(r.Value(), startScale); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = engine::GameObject::Create(c.name);
        Transform* t = go->transform();
        t->SetParent(parent, false);
        t->SetLocalPosition(startLocal);
        t->SetLocalRotation(startLocalTurn);
        t->SetLocalScale(startScale);
        auto* follower = go->AddComponent<TransformExtended>();
        kitbag::Vector3Reference* ref = nullptr;
        // Only the chosen channel gets a style; the other two keep their defaults, which the
        // checks after the frame expect to leave the transform alone. From here on ref stands for
        // the channel's own reference.
        switch (c.channel) {
            case Channel::Position:
                follower->updPosition = c.style;
                ref = &follower->position;
                break;
            case Channel::Rotation:
                follower->updRotation = c.style;
                ref = &follower->rotation;
                break;
            case Channel::Scale:
                follower->updScale = c.style;
                ref = &follower->scale;
                break;
        }
        // Rotation references hold Euler degrees, so that channel is seeded with angles instead of
        // value.
        ref->SetValue(c.channel == Channel::Rotation ? angles : value);
        engine::Engine::Step(0.25);
        c.check(t, *ref);
        // The other channels stay where they were.
        if (c.channel != Channel::Position) {
            EXPECT_EQ(t->localPosition(), startLocal);
        }
        if (c.channel != Channel::Rotation) {
            EXPECT_EQ(t->localRotation(), startLocalTurn);
        }
        if (c.channel != Channel::Scale) {
            EXPECT_EQ(t->localScale(), startScale);
        }
        // Removed at once, so a finished case's follower does not run in the frames of later
        // cases.
        engine::DestroyImmediate(go);
    }
}

TEST_F(TransformExtendedTest, ReadingWritesThroughTheSharedVariable) {
    kitbag::Vector3Variable shared;
    auto* follower = engine::GameObject::Create("reader")->AddComponent<TransformExtended>();
    // With false the reader keeps its local pose, here the origin, so its global position is the
    // parent's own (1, 2, 3).
    follower->transform()->SetParent(parent, false);
    follower->updPosition = Style::ReadGlobal;
    // The mode and the variable go together: the mode makes the reference use the variable instead
    // of its own value.
    follower->position.useMode = kitbag::VariableReference::UseMode::useVariable;
    follower->position.variable = &shared;
    int told = 0;
    shared.onChange.AddListener([&] { ++told; });
    engine::Engine::Step(0.25);
    EXPECT_EQ(shared.Value(), Vector3(1, 2, 3));
    // One frame with one new value means one notice.
    EXPECT_EQ(told, 1);
}

}  // namespace
