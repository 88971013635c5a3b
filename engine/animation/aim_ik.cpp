// Aim IK: one pass of shared turns down the chain, then a weighted blend with the animated pose.
#include "engine/animation/aim_ik.h"

#include "engine/core/class_description.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"

namespace engine {

// Late update saves the pose that animation left, turns the bones from root to tip in world space,
// and mixes back towards the saved pose when the weight is below 1. The saved array is indexed
// like the bone list, so both must have the same size.
HUSHRUN_REGISTER_TYPE(AimIK)

void AimIK::Describe(ClassBuilder<AimIK>& b) {
    b.Field("target", &AimIK::target).Field("weight", &AimIK::weight);
    b.Field("bones", &AimIK::bones).Field("axis", &AimIK::axis);
}

void AimIK::Awake() {
    animated_.resize(bones.size());
}

void AimIK::LateUpdate() {
    if (animated_.size() != bones.size()) animated_.resize(bones.size());
    Transform* goal = target.Get();
    const float w = Mathf::Clamp01(weight);
    if (!goal || w <= 0.0f || bones.empty()) return;
    for (const auto& b : bones)
        if (!b) return;
    Transform* last = bones.back().Get();
    for (size_t i = 0; i < bones.size(); ++i) animated_[i] = bones[i]->localRotation();
    const size_t n = bones.size();
    for (size_t i = 0; i < n; ++i) {
        Transform* bone = bones[i].Get();
        // Aim and goal direction are measured again for each bone, since turning a parent also
        // moves and turns the last bone.
        Vector3 aim = last->TransformDirection(axis);
        Vector3 toGoal = goal->position() - last->position();
        if (aim.sqrMagnitude() < 1e-12f || toGoal.sqrMagnitude() < 1e-12f) break;
        Quaternion full = Quaternion::FromToRotation(aim, toGoal);
        // With three bones the fractions are 1/3, 1/2 and 1: each takes a third of the original
        // turn if positions barely shift.
        Quaternion share =
            Quaternion::Slerp(Quaternion::identity, full, 1.0f / static_cast<float>(n - i));
        bone->SetRotation(share * bone->rotation());
    }
    if (w < 1.0f)
        for (size_t i = 0; i < n; ++i)
            bones[i]->SetLocalRotation(
                Quaternion::Slerp(animated_[i], bones[i]->localRotation(), w));
}

}  // namespace engine
