// Animator: plays an animator controller's state machine on its object's child transforms, in the
// frame's animator pass (after tweens, before late update).
//
// Each frame, on scaled time times `speed` (times the state's speed):
//  1. the playing state (and, while blending, the next one) advance; a blend that has run its
//     duration ends and the next state becomes the current one;
//  2. when no blend is running, transitions are checked, any-state ones first, then the current
//     state's, each in file order; the first whose conditions all hold (and whose exit time has
//     been reached) fires, consuming the triggers it tests. A transition without a duration
//     switches at once; otherwise the next state starts at its time 0 and the two poses
//     cross-fade over the duration (seconds). A running blend is not interrupted;
//  3. the pose is written: every property that any clip of the controller animates is set, from
//     the bone's pose when the animator bound (its rest pose) where the playing clips leave it;
//  4. root motion (applyRootMotion): the clips' turn and displacement for the time advanced,
//     weighted by the blend, go to rootMotionHandler when set (e.g. a physics body), else to
//     the object's transform;
//  5. events whose time the playback passed in [previous, current) fire, once per loop of a
//     looping clip; during a blend both clips' events fire.
// Exit times are normalised: a looping clip reaches an exit time below 1 once per loop; a
// non-looping clip's normalised time keeps growing past 1 and reaches its exit time once.
// StringToHash is our own (FNV-1a), not any other engine's.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

class Transform;

struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0;
};

// The clips a state plays, returned by value without touching the heap (a state plays one clip,
// so the list holds at most one). Indexes, sizes and iterates like a vector.
class AnimatorClipInfoList {
public:
    static constexpr size_t CAPACITY = 1;

    AnimatorClipInfoList() = default;
    explicit AnimatorClipInfoList(const AnimatorClipInfo& only) : items_{only}, count_(1) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const AnimatorClipInfo& operator[](size_t i) const { return items_[i]; }
    const AnimatorClipInfo* begin() const { return items_; }
    const AnimatorClipInfo* end() const { return items_ + count_; }

private:
    AnimatorClipInfo items_[CAPACITY] = {};
    size_t count_ = 0;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    std::string_view name;     // valid while the controller lives
    float normalizedTime = 0;  // keeps growing past 1 (loops, or time past the end)
    float length = 0;          // the clip's seconds
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
    HUSHRUN_TYPE(Animator, Behaviour)

public:
    // Content path of the controller, loaded on Awake when none was set in code.
    std::string controllerPath;
    float speed = 1;
    bool applyRootMotion = false;
    // Receives root motion instead of the transform: world displacement and world turn.
    std::function<void(const Vector3& deltaPosition, const Quaternion& deltaRotation)>
        rootMotionHandler;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names (or a parameter of another type) log a warning and change nothing.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;

    // Jumps to a state (no blend) at a normalised time.
    void Play(std::string_view stateName, float normalizedTime = 0);
    bool IsInTransition(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    // The playing clip (weight 1, or 1 - blend while blending); empty without a controller.
    AnimatorClipInfoList GetCurrentAnimatorClipInfo(int layer) const;
    // Non-empty only while a transition blends toward the next state.
    AnimatorClipInfoList GetNextAnimatorClipInfo(int layer) const;

    // Root motion of the last update (world).
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }

    static int StringToHash(std::string_view name);

    // One animator step of `dt` seconds of scaled time (the animator pass calls it).
    void Advance(float dt);

    void Awake() override;

    // controllerPath, speed and applyRootMotion.
    static void Describe(ClassBuilder<Animator>& b);
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;  // seconds into the clip, unwrapped
        float previous = 0;
    };
    struct Pose {
        Vector3 position, euler, scale;
    };
    struct Bone {
        Ref<Transform> transform;
        Pose rest;
        uint8_t groups = 0;  // bit 0 position, 1 rotation, 2 scale
    };
    union Value {
        float f;
        int i;
        bool b;
    };

    void Bind();
    int Parameter(std::string_view name, AnimatorParameterType type, const char* verb) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void StartTransition(int index);
    void Sample(int state, float time, std::vector<Pose>& out) const;
    void WritePose();
    void ApplyRootMotion();
    void FireEvents(int clip, float from, float to);
    const AnimationClip& ClipAt(int clip) const;
    const AnimationClip& ClipOf(int state) const;
    float StateSpeed(int state) const;
    float BlendWeight() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<Bone> bones_;
    std::vector<std::vector<int>> curveBones_;  // per clip, per curve: bone index or -1
    std::vector<Pose> poseA_, poseB_;
    Playing current_, next_;
    bool blending_ = false;
    float blendElapsed_ = 0, blendDuration_ = 0;
    // Advanced intervals of this step, for root motion and events: clip, from, to, weight.
    struct Span {
        int clip;
        float from, to, weight;
    };
    Span spans_[2] = {};
    int spanCount_ = 0;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
};

}  // namespace engine
