// Animator and AimIK read from content: each authored field lands in its member and is written
// back canonically.
#include <gtest/gtest.h>

#include "engine/animation/aim_ik.h"
#include "engine/animation/animator.h"
#include "support/engine_fixture.h"
#include "support/field_round_trip.h"

namespace {

using namespace engine;
using content_support::CheckFieldCases;

// Feeds authored JSON into the fields of Animator and AimIK and checks both the member it lands in
// and the text written back. The shared helper CheckFieldCases takes, per field, the name, the
// input, the expected output and a test on the component.
class AnimationContentTest : public testing_support::EngineTest {};

TEST_F(AnimationContentTest, AnimatorAndAimIKFields) {
    // 1.5 here and 0.75 below have exact binary forms, so comparing floats with == holds.
    CheckFieldCases<Animator>({
        {"controllerPath", "\"animation/demo.json\"", "\"animation/demo.json\"",
         [](const Animator& a) { return a.controllerPath == "animation/demo.json"; }},
        {"speed", "1.5", "1.5", [](const Animator& a) { return a.speed == 1.5f; }},
        {"applyRootMotion", "true", "true", [](const Animator& a) { return a.applyRootMotion; }},
    });
    CheckFieldCases<AimIK>({
        {"weight", "0.75", "0.75", [](const AimIK& a) { return a.weight == 0.75f; }},
        {"axis", "[0, 1, 0]", "[0.0, 1.0, 0.0]",
         [](const AimIK& a) { return a.axis == Vector3::up; }},
        {"target", "null", "null", [](const AimIK& a) { return !a.target; }},
        {"bones", "[]", "[]", [](const AimIK& a) { return a.bones.empty(); }},
    });
}

TEST_F(AnimationContentTest, AimIKBonesAreReferencesToTransforms) {
    // A number is no reference, so the error must point at the list entry, index 0, and name the
    // type it wanted.
    auto errors = content_support::FieldErrors<AimIK>("bones", "[3]");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/fields/bones/0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Transform"), std::string::npos) << errors[0];
}

}  // namespace
