// The tween runner's machinery: pooled tween records and the subsystem that advances them in the
// frame's tween pass. Not for game code; use tween.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_path.h"

namespace engine {

enum class TweenKind : uint8_t {
    Value,     // getter/setter, `dims` floats
    Position,  // axisMask picks the axes written
    LocalPosition,
    Scale,
    Rotation,  // Euler per axis the short way, world
    LocalRotation,
    RotateAdd,  // Euler added about the local axes
    Path,
    LocalPath,
    PunchPosition,  // local position
    PunchScale,
    PunchRotation,  // Euler about the local axes
};

struct TweenRecord {
    uint32_t generation = 1;
    bool alive = false;
    bool started = false;  // start value read
    bool startCalled = false;
    bool running = false;  // past its delay
    bool unscaled = false;
    bool relative = false;
    bool hasTarget = false;
    bool useCurve = false;
    bool local = false;  // RotateAdd: turn the local rotation rather than the world one
    TweenKind kind = TweenKind::Value;
    uint8_t dims = 0;
    uint8_t axisMask = 7;
    Ease ease = Easing::defaultEase;
    LoopType loopType = LoopType::Restart;
    Ref<Object> target;
    // A tween without a target belongs to the scene active when it was made and ends with it
    // (its setter reaches into that scene); 0: made outside any scene, it lives on.
    int scene = 0;
    float duration = 0, delayLeft = 0;
    float elapsed = 0;  // within the current loop
    float overshoot = Easing::defaultOvershoot, period = 0;
    int loops = 1, loopsDone = 0;
    int resolution = 10, vibrato = 10;
    float elasticity = 1;
    float start[4] = {}, end[4] = {}, change[4] = {};
    Quaternion startRotation;
    AnimationCurve curve;
    // Value tweens wrap the caller's getter and setter (one TweenCallback each) without growing
    // them, so the wrappers stay inline too.
    InlineFunction<void(float*), sizeof(TweenCallback<void()>)> get;
    InlineFunction<void(const float*), sizeof(TweenCallback<void()>)> set;
    TweenCallback<void()> onStart, onUpdate, onComplete;
    std::vector<Vector3> points;
    CatmullRomPath path;
};

class TweenRunner : public Subsystem {
public:
    static TweenRunner& Get();

    // A fresh record (registers the runner on first use); it joins the next tween pass.
    TweenHandle Create(TweenKind kind, Object* target, float duration);
    TweenRecord* Resolve(const TweenHandle& h);
    TweenRecord* Resolve(uint32_t slot, uint32_t generation);

    void Kill(uint32_t slot, bool complete);
    void Complete(uint32_t slot);
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    int ActiveCount() const { return live_; }
    bool IsTweening(const Object* target) const;

    void AdvanceTweens() override;
    void Reset() override;

private:
    TweenRunner() = default;
    // Reads the start value and works out the change.
    bool Begin(TweenRecord& r);
    // Writes the value at eased fraction e; Exact writes the start or end value itself.
    enum class Exact : uint8_t { None, Start, End };
    void Apply(TweenRecord& r, float e, Exact exact);
    float EaseOf(const TweenRecord& r, float time) const;
    // Advances one record by dt; finishes or recycles it when it ends or its target is gone.
    void Step(uint32_t slot, float dt);
    // Ends the tween: writes its final value and fires the completion callback after the record
    // is free, so the callback may start new tweens.
    void Finish(uint32_t slot, bool fromPass);
    void Recycle(uint32_t slot);
    bool TargetGone(const TweenRecord& r) const {
        return r.hasTarget ? !Exists(r.target)
                           : r.scene != 0 && !Scene::FromHandle(r.scene).IsValid();
    }

    struct Entry {
        uint32_t slot, generation;
    };
    // Boxed so that a record stays put while callbacks create tweens; slot 0 is none.
    std::vector<std::unique_ptr<TweenRecord>> records_;
    std::vector<uint32_t> free_;
    std::vector<Entry> active_;    // in creation order
    std::vector<Entry> incoming_;  // created since the last pass began
    std::vector<Entry> scratch_;   // Kill(target) gathers here
    std::vector<Vector3> pathPoints_;
    int live_ = 0;
    bool registered_ = false;
};

}  // namespace engine
