// Aim IK: the aim axis ends up on the target, partly by weight, and for a chain of bones.
#include "engine/animation/aim_ik.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Builds bones as plain objects, lets Engine::Step run the AimIK component on them, and measures
// how far the aiming axis is from the target. No animator takes part, so a bone keeps the rotation
// the last step gave it until a test resets it.
class AimIKTest : public testing_support::EngineTest {
protected:
    Transform* Make(const char* name, Transform* parent, const Vector3& localPosition) {
        Transform* t = GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent, false);
        t->SetLocalPosition(localPosition);
        return t;
    }
    // The angle is in degrees and 0 means a perfect aim. The axis is given in the bone's own space
    // and turned into world space before it is compared.
    float AimError(const Transform* bone, const Vector3& axis, const Transform* target) const {
        return Vector3::Angle(bone->TransformDirection(axis),
                              target->position() - bone->position());
    }
};

TEST_F(AimIKTest, OneBoneTurnsItsAxisOntoTheTargetByWeight) {
    Transform* target = Make("Target", nullptr, {5, 0, 5});  // 45 degrees off forward
    Transform* head = Make("Head", nullptr, Vector3::zero);
    auto* ik = head->gameObject()->AddComponent<AimIK>();
    ik->target = target;
    ik->bones = {head};
    Engine::Step(0.1);
    EXPECT_LT(AimError(head, Vector3::forward, target), 0.05f);
    // Without this reset the head would already face the target, and the error would not show what
    // half weight does. From 45 degrees off, a weight of 0.5 leaves 22.5.
    head->SetRotation(Quaternion::identity);  // what an animator would write back each frame
    ik->weight = 0.5f;
    Engine::Step(0.1);
    EXPECT_NEAR(AimError(head, Vector3::forward, target), 22.5f, 0.05f);
}

TEST_F(AimIKTest, AChainSharesTheTurnAndItsLastBoneAims) {
    Transform* target = Make("Target", nullptr, {0, 4, 3});
    Transform* spine = Make("Spine", nullptr, Vector3::zero);
    Transform* neck = Make("Neck", spine, {0, 1, 0});
    Transform* head = Make("Head", neck, {0, 0.5f, 0});
    auto* ik = spine->gameObject()->AddComponent<AimIK>();
    ik->target = target;
    ik->bones = {spine, neck, head};
    // The head stands at height 1.5, so the target lies along (0, 2.5, 3), at 90 degrees to this
    // axis.
    ik->axis = Vector3::right;
    Engine::Step(0.1);
    EXPECT_LT(AimError(head, Vector3::right, target), 0.05f);
    // Every bone took part of the turn.
    EXPECT_GT(Quaternion::Angle(spine->localRotation(), Quaternion::identity), 1.0f);
    // The local rotation leaves out what the neck inherits from the spine, so this proves a turn
    // of its own.
    EXPECT_GT(Quaternion::Angle(neck->localRotation(), Quaternion::identity), 1.0f);
}

TEST_F(AimIKTest, NothingMovesWithoutATargetOrWhenDisabled) {
    Transform* target = Make("Target", nullptr, {5, 0, 0});
    Transform* head = Make("Head", nullptr, Vector3::zero);
    auto* ik = head->gameObject()->AddComponent<AimIK>();
    ik->bones = {head};
    Engine::Step(0.1);
    EXPECT_EQ(head->rotation(), Quaternion::identity);
    ik->target = target;
    ik->SetEnabled(false);
    Engine::Step(0.1);
    EXPECT_EQ(head->rotation(), Quaternion::identity);
    // The target is destroyed while the IK is off, so the first step after enabling it already
    // meets a reference to a destroyed object.
    Destroy(target->gameObject());
    Engine::Step(0.1);
    ik->SetEnabled(true);
    Engine::Step(0.1);
    EXPECT_EQ(head->rotation(), Quaternion::identity);
}

}  // namespace
