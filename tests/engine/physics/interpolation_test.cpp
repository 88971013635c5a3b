// Rigidbody interpolation: the transform of an interpolated body moves evenly at 60 Hz frames
// over 50 Hz steps, while fixed updates, the body's own pose and ray casts stay on the true pose;
// teleports are not smeared, and a body without interpolation behaves as before.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace {

using namespace engine;

constexpr double FRAME = 1.0 / 60.0;
constexpr float SPEED = 3.0f;  // m/s along +z

// Drives the body at a constant velocity and records what each phase of the frame sees.
class FollowProbe : public Behaviour {
    HUSHRUN_TYPE(FollowProbe, Behaviour)
public:
    std::vector<float> lateZ;      // transform z in LateUpdate (what a follow camera reads)
    std::vector<float> lateTrueZ;  // the body's own z at the same moment
    std::vector<float> lateTime;   // Time::time of the frame
    std::vector<float> fixedGapZ;  // transform z minus body z in FixedUpdate
    bool drive = true;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        fixedGapZ.push_back(transform()->position().z - rb->position().z);
        if (drive) rb->SetVelocity({0, 0, SPEED});
    }
    void LateUpdate() override {
        lateZ.push_back(transform()->position().z);
        lateTrueZ.push_back(GetComponent<Rigidbody>()->position().z);
        lateTime.push_back(Time::time);
    }
};

class InterpolationTest : public physics_support::PhysicsTest {
protected:
    FollowProbe* Runner(RigidbodyInterpolation mode) {
        GameObject* go = GameObject::Create("runner");
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->interpolation = mode;
        return go->AddComponent<FollowProbe>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(FRAME);
    }
};

TEST_F(InterpolationTest, AFollowCameraSeesEvenStepsOnlyWithInterpolation) {
    struct Case {
        RigidbodyInterpolation mode;
        bool smooth;
    };
    for (Case c : {Case{RigidbodyInterpolation::Interpolate, true},
                   Case{RigidbodyInterpolation::None, false}}) {
        SCOPED_TRACE(c.smooth ? "Interpolate" : "None");
        Engine::Reset();
        FollowProbe* p = Runner(c.mode);
        Frames(120);
        float minStep = 1e9f, maxStep = 0;
        for (size_t i = 3; i < p->lateZ.size(); ++i) {
            const float step = p->lateZ[i] - p->lateZ[i - 1];
            minStep = std::min(minStep, step);
            maxStep = std::max(maxStep, step);
            if (c.smooth) {
                // One step behind the physics: the pose the body had a fixed step ago.
                const float t = p->lateTime[i];
                ASSERT_NEAR(p->lateZ[i], SPEED * (t - Time::fixedDeltaTime), 1e-3f) << i;
            } else {
                ASSERT_EQ(p->lateZ[i], p->lateTrueZ[i]) << i;
            }
        }
        if (c.smooth) {
            EXPECT_NEAR(minStep, SPEED * FRAME, 1e-3f);
            EXPECT_NEAR(maxStep, SPEED * FRAME, 1e-3f);
        } else {
            // Five steps to six frames: some frames do not move, others move a whole step.
            EXPECT_NEAR(minStep, 0, 1e-6f);
            EXPECT_NEAR(maxStep, SPEED * Time::fixedDeltaTime, 1e-4f);
        }
        // Fixed updates always read the true pose.
        for (float gap : p->fixedGapZ) ASSERT_NEAR(gap, 0, 1e-6f);
    }
}

TEST_F(InterpolationTest, QueriesAndTheBodyPoseStayTrueWhileTheTransformIsBlended) {
    FollowProbe* p = Runner(RigidbodyInterpolation::Interpolate);
    Frames(32);  // two thirds into a step: the blend lies between two stepped poses
    auto* rb = p->GetComponent<Rigidbody>();
    const float trueZ = rb->position().z;
    const float shownZ = p->transform()->position().z;
    ASSERT_GT(trueZ - shownZ, 0.015f);
    // A ray cast from ahead, in frame code, hits the front face where physics has it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 50}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, trueZ + 0.5f, 1e-3f);
    // And the blend did not leak into the body: it keeps its speed and path.
    Frames(30);
    EXPECT_NEAR(rb->position().z, SPEED * Time::fixedTime, 1e-3f);
    // Switching it off puts the transform back on the true pose from the next frame.
    rb->interpolation = RigidbodyInterpolation::None;
    Frames(1);
    EXPECT_EQ(p->transform()->position().z, rb->position().z);
}

TEST_F(InterpolationTest, TeleportsJumpStraightToTheNewPose) {
    enum class How { Transform, BodyPosition };
    for (How how : {How::Transform, How::BodyPosition}) {
        SCOPED_TRACE(how == How::Transform ? "transform" : "Rigidbody::SetPosition");
        Engine::Reset();
        FollowProbe* p = Runner(RigidbodyInterpolation::Interpolate);
        auto* rb = p->GetComponent<Rigidbody>();
        Frames(20);
        const Vector3 target{0, 0, 100};
        const float t0 = Time::fixedTime;
        // Frame code (here: between frames, as an Update would) moves it far ahead.
        if (how == How::Transform)
            p->transform()->SetPosition(target);
        else
            rb->SetPosition(target);
        const size_t from = p->lateZ.size();
        Frames(12);
        // Never drawn anywhere between the old place and the new one, and moving on from there.
        for (size_t i = from; i < p->lateZ.size(); ++i) {
            ASSERT_GE(p->lateZ[i], 100 - 1e-4f) << i;
            ASSERT_LT(p->lateZ[i], 100 + SPEED * 0.25f) << i;
        }
        EXPECT_GT(p->lateZ.back(), p->lateZ[from]);
        EXPECT_NEAR(rb->position().z, 100 + SPEED * (Time::fixedTime - t0), 1e-3f);
    }
}

TEST_F(InterpolationTest, ATeleportInAFrameWithoutStepsIsKept) {
    FollowProbe* p = Runner(RigidbodyInterpolation::Interpolate);
    p->drive = false;
    // At time scale 0 no steps run; the blend must not pull the object back.
    Frames(5);
    Time::timeScale = 0;
    p->transform()->SetPosition({4, 0, 0});
    Frames(3);
    EXPECT_EQ(p->transform()->position(), Vector3(4, 0, 0));
    Time::timeScale = 1;
    Frames(3);
    EXPECT_EQ(p->transform()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(p->GetComponent<Rigidbody>()->position(), Vector3(4, 0, 0));
}

}  // namespace
