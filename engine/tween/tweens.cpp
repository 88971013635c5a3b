// Creating tweens: transform shortcuts, paths, punches and plain values through setters.
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_runner.h"

namespace engine {

namespace {

// Turns tween requests into pooled records. A request passes through a small builder that checks
// its input, asks TweenRunner to Create a record, then Resolves the new handle to store the end
// value and the settings its kind needs. Nothing here reads the current value or moves a
// transform: the runner does that later, in its tween pass. The path, punch and axis-add builders
// sit on top of Make and resolve its handle a second time, so a request Make has refused skips
// their extra fields. Refused requests log a warning and return a default handle.
TweenHandle Make(TweenKind kind, Transform* t, const Vector3& end, float duration,
                 uint8_t axisMask = 7) {
    // Checked before the runner is touched, so a refused request takes no record.
    if (!Exists(t)) {
        Log::Warning("Tweens", "a tween was asked for a missing transform; none started");
        return {};
    }
    TweenRunner& runner = TweenRunner::Get();
    TweenHandle h = runner.Create(kind, t, duration);
    TweenRecord* r = runner.Resolve(h);
    // The mask holds one bit per axis; the default 7 is binary 111, so x, y and z are all written.
    r->axisMask = axisMask;
    r->end[0] = end.x;
    r->end[1] = end.y;
    r->end[2] = end.z;
    return h;
}

// One axis (0 x, 1 y, 2 z) of a position or scale; the other axes are left as they are.
TweenHandle MakeAxis(TweenKind kind, Transform* t, int axis, float end, float duration) {
    // Only the chosen component matters. The other two are copied into the record's end value as
    // well, but the mask keeps them from being written.
    Vector3 v;
    v[axis] = end;
    // Axis 0, 1 or 2 gives mask 1, 2 or 4; for y, 1u << 1 is 2, which leaves x and z alone.
    return Make(kind, t, v, duration, static_cast<uint8_t>(1u << axis));
}

// LocalAxisAdd has a single kind for world and local turns, told apart by the record's local flag.
// Any other mode goes by two separate kinds, so the flag stays unset there.
TweenHandle MakeRotation(Transform* t, const Vector3& end, float duration, RotateMode mode,
                         bool local) {
    if (mode == RotateMode::LocalAxisAdd) {
        TweenHandle h = Make(TweenKind::RotateAdd, t, end, duration);
        if (TweenRecord* r = TweenRunner::Get().Resolve(h)) r->local = local;
        return h;
    }
    return Make(local ? TweenKind::LocalRotation : TweenKind::Rotation, t, end, duration);
}

TweenHandle MakePath(TweenKind kind, Transform* t, const std::vector<Vector3>& points,
                     float duration, int resolution) {
    // Must come before Make, because points.back() is undefined on an empty vector.
    if (points.empty()) {
        Log::Warning("Tweens", "a path tween was asked for with no points; none started");
        return {};
    }
    // The last point doubles as the end value; the whole list follows once the record exists.
    TweenHandle h = Make(kind, t, points.back(), duration);
    if (TweenRecord* r = TweenRunner::Get().Resolve(h)) {
        // Copied, so the caller's vector may change or go away while the tween runs.
        r->points = points;
        // Zero or a negative resolution becomes 1.
        r->resolution = std::max(1, resolution);
    }
    return h;
}

// The record's end value holds the punch vector itself, an offset rather than a place to arrive
// at.
TweenHandle MakePunch(TweenKind kind, Transform* t, const Vector3& punch, float duration,
                      int vibrato, float elasticity) {
    TweenHandle h = Make(kind, t, punch, duration);
    if (TweenRecord* r = TweenRunner::Get().Resolve(h)) {
        r->vibrato = vibrato;
        // Kept within 0 to 1: 1.5 is stored as 1 and -0.2 as 0.
        r->elasticity = Mathf::Clamp01(elasticity);
        r->ease = Ease::Linear;  // the segments carry their own ease-out
    }
    return h;
}

// `Get` and `Set` are captureless converters, passed only for their types.
template <class T, int N, class Get, class Set>
TweenHandle MakeValue(TweenCallback<T()> getter, TweenCallback<void(T)> setter, const float* end,
                      float duration, Object* target, Get, Set) {
    // Tested before either callable is moved from and before a record is taken.
    if (!getter || !setter) {
        Log::Warning("Tweens", "a value tween needs both a getter and a setter; none started");
        return {};
    }
    TweenRunner& runner = TweenRunner::Get();
    // A null target is allowed here: the record then belongs to the active scene instead of an
    // object.
    TweenHandle h = runner.Create(TweenKind::Value, target, duration);
    TweenRecord* r = runner.Resolve(h);
    // Tells how many of the four floats in start and end are in use. It has to match what the Get
    // converter writes and the Set converter reads.
    r->dims = N;
    // Copied element by element because end points at a local or parameter of the calling To,
    // which is gone once that returns.
    for (int i = 0; i < N; ++i) r->end[i] = end[i];
    // The converters are captureless, so each wrapper is just the caller's callable: it fits
    // the record's inline room.
    static_assert(std::is_empty_v<Get> && std::is_empty_v<Set>);
    // Get{} makes the converter anew from its type inside the wrapper, so the caller's getter is
    // the only thing captured.
    r->get = [g = std::move(getter)](float* out) { Get{}(g(), out); };
    r->set = [s = std::move(setter)](const float* in) { s(Set{}(in)); };
    return h;
}

}  // namespace

// Position and LocalPosition take the same end vector; the kind alone decides which space it is
// written in.
TweenHandle Tweens::Move(Transform* t, const Vector3& end, float duration) {
    return Make(TweenKind::Position, t, end, duration);
}
// Writes x only, so another tween may drive y or z of the same transform meanwhile.
TweenHandle Tweens::MoveX(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::Position, t, 0, end, duration);
}
TweenHandle Tweens::MoveY(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::Position, t, 1, end, duration);
}
TweenHandle Tweens::MoveZ(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::Position, t, 2, end, duration);
}
TweenHandle Tweens::LocalMove(Transform* t, const Vector3& end, float duration) {
    return Make(TweenKind::LocalPosition, t, end, duration);
}
TweenHandle Tweens::LocalMoveX(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::LocalPosition, t, 0, end, duration);
}
TweenHandle Tweens::LocalMoveY(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::LocalPosition, t, 1, end, duration);
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::LocalPosition, t, 2, end, duration);
}
TweenHandle Tweens::Scale(Transform* t, const Vector3& end, float duration) {
    return Make(TweenKind::Scale, t, end, duration);
}
// One number for all axes: an end of 2 becomes {2, 2, 2}.
TweenHandle Tweens::Scale(Transform* t, float end, float duration) {
    return Make(TweenKind::Scale, t, {end, end, end}, duration);
}
TweenHandle Tweens::ScaleX(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::Scale, t, 0, end, duration);
}
TweenHandle Tweens::ScaleY(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::Scale, t, 1, end, duration);
}
TweenHandle Tweens::ScaleZ(Transform* t, float end, float duration) {
    return MakeAxis(TweenKind::Scale, t, 2, end, duration);
}
// The final false selects the world rotation, for the short-way kinds and for LocalAxisAdd alike.
TweenHandle Tweens::Rotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    return MakeRotation(t, end, duration, mode, false);
}
TweenHandle Tweens::LocalRotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    return MakeRotation(t, end, duration, mode, true);
}
TweenHandle Tweens::Path(Transform* t, const std::vector<Vector3>& points, float duration,
                         int resolution) {
    return MakePath(TweenKind::Path, t, points, duration, resolution);
}
TweenHandle Tweens::LocalPath(Transform* t, const std::vector<Vector3>& points, float duration,
                              int resolution) {
    return MakePath(TweenKind::LocalPath, t, points, duration, resolution);
}
TweenHandle Tweens::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                                  float elasticity) {
    return MakePunch(TweenKind::PunchPosition, t, punch, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                               float elasticity) {
    return MakePunch(TweenKind::PunchScale, t, punch, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato,
                                  float elasticity) {
    return MakePunch(TweenKind::PunchRotation, t, punch, duration, vibrato, elasticity);
}

// The getter supplies the start when the tween begins, not at this call. Taking the address of the
// end parameter is fine, as MakeValue copies the float before returning.
TweenHandle Tweens::To(TweenCallback<float()> getter, TweenCallback<void(float)> setter, float end,
                       float duration, Object* target) {
    return MakeValue<float, 1>(
        std::move(getter), std::move(setter), &end, duration, target,
        [](float v, float* out) { out[0] = v; }, [](const float* in) { return in[0]; });
}

TweenHandle Tweens::To(TweenCallback<Vector2()> getter, TweenCallback<void(Vector2)> setter,
                       const Vector2& end, float duration, Object* target) {
    // Flattened in the order the two converters use; an end of (3, 4) becomes {3, 4} with dims 2.
    const float e[2] = {end.x, end.y};
    return MakeValue<Vector2, 2>(
        std::move(getter), std::move(setter), e, duration, target,
        [](const Vector2& v, float* out) {
            out[0] = v.x;
            out[1] = v.y;
        },
        [](const float* in) { return Vector2(in[0], in[1]); });
}

TweenHandle Tweens::To(TweenCallback<Vector3()> getter, TweenCallback<void(Vector3)> setter,
                       const Vector3& end, float duration, Object* target) {
    const float e[3] = {end.x, end.y, end.z};
    return MakeValue<Vector3, 3>(
        std::move(getter), std::move(setter), e, duration, target,
        [](const Vector3& v, float* out) {
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
        },
        [](const float* in) { return Vector3(in[0], in[1], in[2]); });
}

TweenHandle Tweens::To(TweenCallback<Color()> getter, TweenCallback<void(Color)> setter,
                       const Color& end, float duration, Object* target) {
    // Alpha is tweened along with the colour channels. Four floats fill the record's arrays
    // completely, so a wider type would need larger ones.
    const float e[4] = {end.r, end.g, end.b, end.a};
    return MakeValue<Color, 4>(
        std::move(getter), std::move(setter), e, duration, target,
        [](const Color& c, float* out) {
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        },
        [](const float* in) { return Color(in[0], in[1], in[2], in[3]); });
}

}  // namespace engine
