// Tweens: one value of one target changed from its value at the start to an end value over a
// duration, with an ease, after an optional delay. Created through `Tweens`, steered through the
// checked `TweenHandle` it returns:
//
//   Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f)
//       .SetUpdate(true).OnComplete([] { ... });
//
// Behaviour in brief:
// - Tweens advance in the frame's tween pass, on scaled time unless SetUpdate(true) (unscaled).
//   Within a pass they run in creation order; one created during the pass starts in the next.
// - The delay runs first; the start value is read from the target at the first update after it.
//   The time left over in that frame already counts towards the tween.
// - Default ease OutQuad. Completion callbacks run inside the tween pass. The last step of a
//   tween writes the end value itself, so a finished tween lands exactly on it.
// - Kill() stops a tween where it stands without callbacks; Complete() jumps to the end value (of
//   the last loop) and fires the completion callback. A tween whose target is gone dies silently;
//   one made without a target belongs to the scene active when it was made and dies silently
//   when that scene unloads (outside any scene it lives on).
//   Kill(target) matches the exact object a tween was made for (a transform tween's target is the
//   Transform, not its GameObject).
// - Handles are generation-checked: every call on the handle of a finished tween does nothing.
// - Other modules' targets use the getter/setter form with their object as the target, e.g. a
//   canvas group's alpha:
//     Tweens::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, 0.3f, g);
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/inline_function.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/tween/ease.h"

namespace engine {

class Object;
class Transform;

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs backwards
};

enum class RotateMode : uint8_t {
    // Per Euler axis by the shorter way round from the current eulerAngles.
    Shortest,
    // The end value is Euler angles added about the object's own axes (spins past a full turn).
    LocalAxisAdd,
};

// Tween callbacks, getters and setters keep captures of up to 48 bytes (a few handles and values)
// inline, so starting a tween from game code allocates nothing.
template <class Signature>
using TweenCallback = InlineFunction<Signature, 48>;

class TweenHandle {
public:
    TweenHandle() = default;

    // True while the tween waits, delays or runs.
    bool IsActive() const;
    // True while it runs past its delay.
    bool IsPlaying() const;
    // 0..1 of the whole tween (loops included); 1 for a finished tween.
    float ElapsedPercentage() const;

    TweenHandle SetEase(Ease ease) const;
    // Back's overshoot, or elastic's amplitude and period (seconds; 0 = 0.3 of the duration).
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) const;
    // Eases along a curve over 0..1 instead (its value at 0 should be 0 and at 1 be 1).
    TweenHandle SetEase(const AnimationCurve& curve) const;
    TweenHandle SetDelay(float seconds) const;
    // loops -1 runs forever; 1 (default) runs once.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // true: advance on unscaled time.
    TweenHandle SetUpdate(bool unscaled) const;
    // The end value is an offset from the start value.
    TweenHandle SetRelative(bool relative = true) const;
    // The object whose Kill() stops this tween and whose destruction ends it.
    TweenHandle SetTarget(Object* target) const;

    // Callbacks are stored once; they run inside the tween pass.
    TweenHandle OnStart(TweenCallback<void()> callback) const;
    TweenHandle OnUpdate(TweenCallback<void()> callback) const;
    TweenHandle OnComplete(TweenCallback<void()> callback) const;

    // Stops where it stands; with complete, jumps to the end and fires the completion callback.
    void Kill(bool complete = false) const;
    // Jumps to the end value and fires the completion callback.
    void Complete() const;

    bool operator==(const TweenHandle& o) const = default;

private:
    friend class TweenRunner;
    TweenHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;  // 0: none
    uint32_t generation_ = 0;
};

class Tweens {
public:
    // Transform targets (the Transform is the tween's target). Positions in world units.
    static TweenHandle Move(Transform* t, const Vector3& end, float duration);
    static TweenHandle MoveX(Transform* t, float end, float duration);
    static TweenHandle MoveY(Transform* t, float end, float duration);
    static TweenHandle MoveZ(Transform* t, float end, float duration);
    static TweenHandle LocalMove(Transform* t, const Vector3& end, float duration);
    static TweenHandle LocalMoveX(Transform* t, float end, float duration);
    static TweenHandle LocalMoveY(Transform* t, float end, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float end, float duration);
    static TweenHandle Scale(Transform* t, const Vector3& end, float duration);
    static TweenHandle Scale(Transform* t, float end, float duration);
    static TweenHandle ScaleX(Transform* t, float end, float duration);
    static TweenHandle ScaleY(Transform* t, float end, float duration);
    static TweenHandle ScaleZ(Transform* t, float end, float duration);
    // Euler angles in degrees.
    static TweenHandle Rotate(Transform* t, const Vector3& end, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle LocalRotate(Transform* t, const Vector3& end, float duration,
                                   RotateMode mode = RotateMode::Shortest);

    // Catmull-Rom path through the world points (full 3D); `resolution` samples per segment for
    // the arc-length table. The eased fraction is mapped to distance along the path.
    static TweenHandle Path(Transform* t, const std::vector<Vector3>& points, float duration,
                            int resolution = 10);
    static TweenHandle LocalPath(Transform* t, const std::vector<Vector3>& points, float duration,
                                 int resolution = 10);

    // Punches shake away from the start value and end exactly at rest. vibrato: oscillations per
    // second; elasticity 0..1: how far the return swings go past the start. The tween's ease
    // (linear by default for punches) applies to the time across the whole punch. PunchRotation
    // adds Euler degrees about the object's own axes.
    static TweenHandle PunchPosition(Transform* t, const Vector3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform* t, const Vector3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchRotation(Transform* t, const Vector3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);

    // Plain values through a getter and a setter; `target` (optional) for Kill and death.
    static TweenHandle To(TweenCallback<float()> getter, TweenCallback<void(float)> setter,
                          float end, float duration, Object* target = nullptr);
    static TweenHandle To(TweenCallback<Vector2()> getter, TweenCallback<void(Vector2)> setter,
                          const Vector2& end, float duration, Object* target = nullptr);
    static TweenHandle To(TweenCallback<Vector3()> getter, TweenCallback<void(Vector3)> setter,
                          const Vector3& end, float duration, Object* target = nullptr);
    static TweenHandle To(TweenCallback<Color()> getter, TweenCallback<void(Color)> setter,
                          const Color& end, float duration, Object* target = nullptr);

    // Stops every tween of the target where it stands, without callbacks; with complete, each
    // jumps to its end and fires its completion callback instead. Returns how many were stopped.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Tweens waiting, delaying or running.
    static int ActiveCount();
    // True when the target has at least one live tween.
    static bool IsTweening(const Object* target);
};

}  // namespace engine
