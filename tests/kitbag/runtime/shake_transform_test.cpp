// ShakeTransform: the default envelope, the noise each event adds, when an ending shake stops
// counting, the reset of an idle pivot, directional shakes, overlapping shakes, and the freeze at
// time scale 0.
#include "kitbag/runtime/shake_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using kitbag::ShakeTransform;
using kitbag::ShakeTransformEventData;
using Target = ShakeTransformEventData::Target;

// A quarter second per frame: exact in binary, so durations run out on known frames.
constexpr double STEP = 0.25;

// Puts one ShakeTransform on an object without a parent, so the local position and rotation read
// by the helpers are exactly what the shaker wrote. Each call to Frame runs one engine step.
class ShakeTransformTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("shake");
        // A fixed seed gives every run the same noise offsets, so the checks that some movement is
        // visible don't depend on luck.
        engine::Random::InitState(7);
        pivot = engine::GameObject::Create("pivot");
        shaker = pivot->AddComponent<ShakeTransform>();
    }
    static void Frame(double step = STEP) { engine::Engine::Step(step); }
    Vector3 offset() const { return pivot->transform()->localPosition(); }
    engine::Quaternion turn() const { return pivot->transform()->localRotation(); }
    // A description with a flat envelope, so the noise shows unscaled until the end.
    static void Flat(ShakeTransformEventData& d, Target target, float duration,
                     float amplitude = 10.0f) {
        // The curve holds 1 from age 0 to 1 and the frequency is 1, so the offset is just centred
        // noise times the amplitude.
        d.Init(amplitude, 1.0f, duration, engine::AnimationCurve::Constant(0, 1, 1), target);
    }

    engine::GameObject* pivot = nullptr;
    ShakeTransform* shaker = nullptr;
};

TEST_F(ShakeTransformTest, DefaultsMatchTheAuthoringDefaults) {
    ShakeTransformEventData d;
    EXPECT_EQ(d.target, Target::Position);
    EXPECT_EQ(d.amplitude, 1.0f);
    EXPECT_EQ(d.frequency, 1.0f);
    EXPECT_EQ(d.duration, 1.0f);
    EXPECT_FALSE(d.hasFixedDirection);
    EXPECT_EQ(d.fixedDirection, Vector3(0, 1, 0));
    // A fast rise to full strength at a fifth of the life and a fall to zero at its end.
    const struct { float age, value; } points[] = {{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.age);
        EXPECT_NEAR(d.blendOverLifetime.Evaluate(p.age), p.value, 1e-6f);
    }
    // The curve starts from zero, so the pivot doesn't jump in the first frame of a shake.
    EXPECT_LT(d.blendOverLifetime.Evaluate(0.01f), 0.15f) << "near zero in the first frames";
    EXPECT_GT(d.blendOverLifetime.Evaluate(0.6f), d.blendOverLifetime.Evaluate(0.9f));
    ASSERT_EQ(d.blendOverLifetime.length(), 3);
    EXPECT_NEAR(d.blendOverLifetime.keys[0].outTangent, 4.0f * engine::Mathf::PI, 1e-5f);
}

TEST_F(ShakeTransformTest, EachFrameAddsTheNoiseAtTheEventsOffsetScaledByTheEnvelope) {
    ShakeTransformEventData d;
    d.amplitude = 2.0f;
    d.frequency = 3.0f;
    ShakeTransform::AddShakeEvent(&d, Vector3::zero);
    ASSERT_EQ(shaker->shakeEvents.size(), 1u);
    // Copied by value, because the event itself moves on while the expected noise is worked out
    // from its starting point.
    const Vector3 start = shaker->shakeEvents[0].noiseOffset;
    for (float c : {start.x, start.y, start.z}) {
        EXPECT_GE(c, 0.0f);
        EXPECT_LE(c, 32.0f);
    }
    const float step = 1.0f / 60.0f;
    // Fifty frames of 1/60 s come to about 0.83 s, which is less than the default duration of 1 s,
    // so the event is alive throughout.
    for (int frame = 1; frame <= 50; ++frame) {
        SCOPED_TRACE(frame);
        Frame(step);
        // The noise is walked at the event's frequency: 3 * 1/60 = 0.05 per frame, or 2.5 after
        // fifty frames.
        const float walked = 3.0f * step * static_cast<float>(frame);
        // The age is one minus the share of life still left. With a duration of 1 s, frame 30
        // gives an age of 0.5.
        const float age = 1.0f - (1.0f - step * static_cast<float>(frame));
        const float envelope = d.blendOverLifetime.Evaluate(age);
        // Every axis reads its own row of the noise field (0, 1 and 2) from its own starting
        // point, so the axes don't move together. Taking off 0.5 centres the noise around zero
        // before the amplitude and the envelope scale it.
        const Vector3 expected =
            Vector3(engine::Mathf::PerlinNoise(start.x + walked, 0.0f) - 0.5f,
                    engine::Mathf::PerlinNoise(start.y + walked, 1.0f) - 0.5f,
                    engine::Mathf::PerlinNoise(start.z + walked, 2.0f) - 0.5f) *
            (2.0f * envelope);
        const Vector3 got = offset();
        EXPECT_NEAR(got.x, expected.x, 1e-3f);
        EXPECT_NEAR(got.y, expected.y, 1e-3f);
        EXPECT_NEAR(got.z, expected.z, 1e-3f);
        // Within the amplitude (the noise may stray a little past 0..1).
        for (float c : {got.x, got.y, got.z}) EXPECT_LE(std::fabs(c), 0.55f * 2.0f * envelope);
        EXPECT_EQ(turn(), engine::Quaternion::identity) << "a position shake never turns";
    }
}

TEST_F(ShakeTransformTest, TheEndingFrameStillCountsAndTheShakeIsGoneAfterIt) {
    ShakeTransformEventData d;
    // Half a second makes two frames of a quarter second.
    Flat(d, Target::Position, 0.5f);
    ShakeTransform::AddShakeEvent(&d, Vector3::zero);

    Frame();  // 0.25 s left
    EXPECT_EQ(shaker->shakeEvents.size(), 1u);
    EXPECT_NE(offset(), Vector3::zero);

    Frame();  // 0 s left: this frame's noise is applied, then the event goes
    EXPECT_TRUE(shaker->shakeEvents.empty());
    EXPECT_NE(offset(), Vector3::zero);

    Frame();
    // The first frame without any event puts the pivot back at rest. Until then it keeps the last
    // noise that was applied.
    EXPECT_EQ(offset(), Vector3::zero);
}

TEST_F(ShakeTransformTest, WithNoEventsThePivotIsPutBackToRestEveryFrame) {
    // The pivot's local values belong to the shaker: whatever other code writes there is
    // overwritten in the next frame, even when nothing is shaking.
    pivot->transform()->SetLocalPosition(Vector3(1, 2, 3));
    pivot->transform()->SetLocalEulerAngles(Vector3(10, 20, 30));
    Frame();
    EXPECT_EQ(offset(), Vector3::zero);
    EXPECT_EQ(turn(), engine::Quaternion::identity);
}

TEST_F(ShakeTransformTest, EachTargetMovesOnlyItsOwnChannel) {
    // The fourth row is directional without a direction, so nothing may move. In the last row the
    // caller passes x but the description has a fixed direction, which by default is y, so the
    // offset shows which of the two won.
    const struct Case {
        Target target;
        bool fixed;
        Vector3 callerDirection;
        bool moves, turns;
    } cases[] = {
        {Target::Position, false, Vector3::zero, true, false},
        {Target::Rotation, false, Vector3::zero, false, true},
        {Target::Directional, false, Vector3(1, 0, 0), true, false},
        {Target::Directional, false, Vector3::zero, false, false},
        {Target::Directional, true, Vector3(1, 0, 0), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.target)
                                        << (c.fixed ? " fixed " : " free ") << c.callerDirection.x);
        ShakeTransformEventData d;
        // Long enough to walk several cells of the noise field: a row of it can sit at 0.5
        // across a whole cell.
        Flat(d, c.target, 3.0f);
        d.hasFixedDirection = c.fixed;
        ShakeTransform::AddShakeEvent(&d, c.callerDirection);
        bool moved = false, turned = false;
        // Eleven frames take 2.75 s of the 3 s life, so the event is still at index 0 whenever it
        // is read. A twelfth frame would remove it.
        for (int frame = 0; frame < 11; ++frame) {
            Frame();
            const ShakeTransform::ShakeEvent& e = shaker->shakeEvents.at(0);
            // The flags collect over all frames, since the noise of any one frame may be close to
            // zero. The limit of 0.1 is small against an amplitude of 10.
            moved = moved || offset().magnitude() > 0.1f;
            turned = turned || Quaternion::Angle(turn(), Quaternion::identity) > 0.1f;
            if (c.target == Target::Directional) {
                // Only along the one direction, by the noise's first component.
                const Vector3 along = c.fixed ? d.fixedDirection : c.callerDirection;
                EXPECT_EQ(e.direction, along);
                EXPECT_EQ(offset(), along * e.noise.x);
            }
            if (c.target == Target::Position) {
                EXPECT_EQ(offset(), e.noise);
            }
            if (c.target == Target::Rotation) {
                // The three noise components are used as Euler angles.
                EXPECT_EQ(turn(), Quaternion::Euler(e.noise));
            }
            if (!c.moves) {
                EXPECT_EQ(offset(), Vector3::zero);
            }
            if (!c.turns) {
                EXPECT_EQ(turn(), Quaternion::identity);
            }
        }
        EXPECT_EQ(moved, c.moves);
        EXPECT_EQ(turned, c.turns);
        // The event has a quarter second left. Without this it would still sit at index 0 and be
        // taken for the event of the next case.
        shaker->shakeEvents.clear();
    }
}

TEST_F(ShakeTransformTest, OverlappingShakesAddUpAndEndIndependently) {
    ShakeTransformEventData d;
    Flat(d, Target::Position, 1.0f);
    ShakeTransform::AddShakeEvent(&d, Vector3::zero);
    Frame();
    Frame();  // 0.5 s in
    // The same description is added again, but the new event gets its own noise offset and its own
    // time.
    ShakeTransform::AddShakeEvent(&d, Vector3::zero);
    ASSERT_EQ(shaker->shakeEvents.size(), 2u);
    EXPECT_NE(shaker->shakeEvents[0].noiseOffset, shaker->shakeEvents[1].noiseOffset)
        << "the same data runs two independent shakes";

    // At this point the first shake has 0.5 s left and the second a full second. The counts are
    // taken after each frame: both run, the first is gone, the second runs on, both are gone.
    const size_t expectedCount[] = {2, 1, 1, 0};  // the first ends at 1 s, the second at 1.5 s
    for (size_t frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        Vector3 sum = Vector3::zero;
        for (const auto& e : shaker->shakeEvents) sum += e.noise;
        // The sum is compared only in the first frame. An ending event still moves the pivot but
        // has already left the list, so in the second and fourth frames the list would no longer
        // add up to the offset.
        if (frame == 0) {
            EXPECT_EQ(offset(), sum);
            EXPECT_NE(offset(), shaker->shakeEvents[0].noise);
        }
        EXPECT_EQ(shaker->shakeEvents.size(), expectedCount[frame]);
    }
}

TEST_F(ShakeTransformTest, ShakesFreezeWhileTimeStandsStill) {
    ShakeTransformEventData d;
    ShakeTransform::AddShakeEvent(&d, Vector3::zero);
    // One frame gives the pivot an offset that can be held, since the envelope is zero at age 0.
    Frame();
    const Vector3 held = offset();
    const float left = shaker->shakeEvents.at(0).timeRemaining;
    engine::Time::timeScale = 0.0f;
    // Twenty frames would be 5 s of running time, five times the life of the shake, so the event
    // is still there only if its clock stands still.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(offset(), held);
    EXPECT_EQ(shaker->shakeEvents.at(0).timeRemaining, left);
    engine::Time::timeScale = 1.0f;
    Frame();
    // With time running again the noise walks on from where it stopped.
    EXPECT_NE(offset(), held);
}

TEST_F(ShakeTransformTest, ShakesFromValuesUseTheirOwnDescription) {
    // This overload takes plain values and makes a description for the event, which then holds the
    // reference to it.
    ShakeTransform::AddShakeEvent(4.0f, 2.0f, 0.75f, engine::AnimationCurve::Constant(0, 1, 1),
                                  Vector3(1, 0, 0), Target::Directional);
    ASSERT_EQ(shaker->shakeEvents.size(), 1u);
    const ShakeTransform::ShakeEvent& e = shaker->shakeEvents[0];
    ASSERT_TRUE(engine::Exists(e.data));
    EXPECT_EQ(e.data->amplitude, 4.0f);
    EXPECT_EQ(e.data->frequency, 2.0f);
    EXPECT_EQ(e.duration, 0.75f);
    EXPECT_EQ(e.target(), Target::Directional);
    EXPECT_EQ(e.direction, Vector3(1, 0, 0));
    // A separate reference is needed because e points into the event list and is no longer valid
    // once the event is removed.
    engine::Ref<ShakeTransformEventData> made = e.data;
    // Three frames of 0.25 s use up the 0.75 s exactly, and the event leaves in the third.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(shaker->shakeEvents.empty());
    EXPECT_FALSE(engine::Exists(made)) << "the made description goes with its shake";
}

TEST_F(ShakeTransformTest, ShakeUpStartsAShakeAndWithoutAServiceNothingHappens) {
    ShakeTransformEventData d;
    // Here the method is called by its name, and the test relies on that name being registered for
    // the type.
    EXPECT_TRUE(engine::InvokeMethod(d, "ShakeUp"));
    EXPECT_EQ(shaker->shakeEvents.size(), 1u);

    // Destroying the pivot takes the shaker with it. Both ways of adding a shake must then return
    // quietly.
    engine::DestroyImmediate(pivot);
    d.ShakeUp();  // dropped: no service
    ShakeTransform::AddShakeEvent(1, 1, 1, engine::AnimationCurve(), Vector3::zero,
                                  Target::Position);
    EXPECT_FALSE(engine::Exists(ShakeTransform::instance()));
}

TEST_F(ShakeTransformTest, AShakeWhoseDataIsDestroyedStopsMovingButStillEnds) {
    // Made on the heap so that it can be deleted while its shake is still running.
    auto* d = new ShakeTransformEventData();
    Flat(*d, Target::Position, 0.5f);
    ShakeTransform::AddShakeEvent(d, Vector3::zero);
    Frame();
    EXPECT_NE(offset(), Vector3::zero);
    delete d;
    // The event keeps its own remaining time, so it ends on schedule in this second frame. Without
    // data it adds nothing, whereas a normal shake would still show an offset in its ending frame.
    Frame();
    EXPECT_EQ(offset(), Vector3::zero);
    EXPECT_TRUE(shaker->shakeEvents.empty());
}

}  // namespace
