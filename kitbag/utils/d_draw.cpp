// DDraw: filing, the late-frame pass, shapes, ray casts and number curves.
#include "kitbag/utils/d_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/quaternion.h"
#include "engine/render/debug_draw.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/utils/framework_extensions.h"

namespace kitbag {

// Turns drawing calls into pooled records that a late-frame pass redraws until they expire. The
// static calls find the scene's instance, take a record from the free list, fill it in and file it
// at the end of the packed front part of the list. LateUpdate then draws each record through the
// engine's debug lines, returns finished ones to the free list and closes the gaps. The ray casts
// query physics first and file their lines and points through the same path, so their answers do
// not depend on an instance. Number curves are kept apart from this cycle and only grow or roll
// over when a number is recorded.
HUSHRUN_REGISTER_TYPE(DDraw)

namespace {

using engine::Color;
using engine::Vector3;

constexpr int GROW_BY = 10;
// Alpha for the stretch beyond a hit when its colour is derived from the hit colour.
constexpr float AFTER_HIT_ALPHA = 0.05f;
// Key spacing when real time is not used: the starting key is at 0, so recorded numbers land at
// 0.01, 0.02 and so on.
constexpr float CURVE_STEP = 0.01f;
constexpr size_t CURVE_KEYS = 1024;  // about 17 s of keys at one a frame

void Line(const Vector3& a, const Vector3& b, const Color& c, float d) {
    engine::Debug::DrawLine(a, b, c, d);
}

// The line S to E and a head at E.
void Arrow(const Vector3& s, const Vector3& e, const Color& c, float d, float length, float cavity,
           float height) {
    Line(s, e, c, d);
    const Vector3 along = e - s;
    const Vector3 f = along.normalized();
    const engine::Quaternion look = engine::Quaternion::LookRotation(along);
    // The up and right offsets are turned to face along the shaft, so the head keeps its shape
    // whichever way the arrow points.
    const Vector3 u = look * Vector3::up * height;
    const Vector3 r = look * Vector3::right * height;
    // Head sizes are world lengths, not fractions of the shaft. From z 0 to z 5 with length 1,
    // cavity 0.8 and height 0.3, the wing tips sit around z 4, 0.3 off the axis, and the notch is
    // at z 4.2.
    const Vector3 b = e - f * length;
    const Vector3 cav = e - f * cavity;
    const Vector3 wings[] = {b + u, b + r, b - u, b - r};
    for (const Vector3& w : wings) Line(e, w, c, d);
    for (const Vector3& w : wings) Line(cav, w, c, d);
}

// A wire octahedron with its three axes, 15 lines in all. pointSize is the reach from the centre,
// so 0.2 gives a shape 0.4 across, aligned to the world axes even when the point follows a node.
void Point(const Vector3& s, const Color& c, float d) {
    const float p = DDraw::pointSize;
    const Vector3 right = s + Vector3::right * p, left = s + Vector3::left * p;
    const Vector3 up = s + Vector3::up * p, down = s + Vector3::down * p;
    const Vector3 fwd = s + Vector3::forward * p, back = s + Vector3::back * p;
    Line(left, right, c, d);
    Line(down, up, c, d);
    Line(back, fwd, c, d);
    // The eight sloping edges, from the top and bottom tips to the four side tips.
    for (const Vector3& tip : {up, down}) {
        Line(tip, left, c, d);
        Line(tip, right, c, d);
        Line(tip, fwd, c, d);
        Line(tip, back, c, d);
    }
    // The four edges of the middle square.
    Line(left, fwd, c, d);
    Line(left, back, c, d);
    Line(right, fwd, c, d);
    Line(right, back, c, d);
}

}  // namespace

// The time is tested before the step is taken off, so a record filed with 0 or more is drawn at
// least once. A one-frame drawing at a step of 0.016 starts at 0.0152, is drawn as it falls to
// -0.0008, and is dropped on the next pass.
bool DDraw::DebugObject::Update(float d) {
    if (timeLeft < 0) return false;
    // The flag remembers that a node was given, which tells a node that has since gone from an end
    // that was a world point all along.
    if (localFrom && !engine::Exists(from)) return false;
    if (localTo && !engine::Exists(to)) return false;
    timeLeft -= d;
    // Converted afresh on each pass, which is what makes the shape follow a moving node.
    const Vector3 s = localFrom ? from->TransformPoint(fromPos) : fromPos;
    switch (type) {
        case DType::Point:
            Point(s, color, d);
            break;
        case DType::Line:
            Line(s, localTo ? to->TransformPoint(toPos) : toPos, color, d);
            break;
        case DType::Arrow:
            Arrow(s, localTo ? to->TransformPoint(toPos) : toPos, color, d, arrowLength,
                  arrowCavity, arrowHeight);
            break;
        case DType::Direction: {
            // Here toPos is a direction, not a place, so it is turned by the node without picking
            // up the node's position.
            const Vector3 dir = localTo ? to->TransformDirection(toPos) : toPos;
            Arrow(s, s + dir * directionLength, color, d, directionArrowLength,
                  directionArrowCavity, arrowHeight);
            break;
        }
    }
    return true;
}

void DDraw::LateUpdate() {
    // Unscaled: at time scale 0 drawings must still run out.
    const float d = engine::Time::unscaledDeltaTime;
    // The list is public and may have been shortened from outside, so the count is clamped before
    // it is used as a bound.
    filed_ = std::min(filed_, objects.size());
    size_t removed = 0;
    // The index is unsigned, so it is tested before being decremented; the loop ends after slot 0
    // without wrapping round.
    for (size_t i = filed_; i-- > 0;) {
        DebugObject* obj = objects[i];
        if (obj && obj->Update(d)) continue;
        objects[i] = nullptr;
        if (obj) {
            *obj = DebugObject{};
            free_.push_back(obj);
            ++removed;
        }
    }
    if (removed == 0) return;
    // One stable sweep gives the array that removing each with RemoveAt would, and the list is
    // as much shorter.
    size_t kept = 0;
    // With A, B, C, D filed in 10 slots and B finished, this packs A, C, D into slots 0 to 2.
    for (size_t i = 0; i < filed_; ++i)
        if (objects[i]) objects[kept++] = objects[i];
    // The sweep leaves old pointers behind the packed part. In the same example slot 3 still holds
    // D, which would otherwise be listed twice.
    std::fill(objects.begin() + static_cast<std::ptrdiff_t>(kept),
              objects.begin() + static_cast<std::ptrdiff_t>(filed_), nullptr);
    filed_ = kept;
    // Each removal costs one slot, so the example goes from 10 to 9. Packed records are never cut
    // off, because at least as many slots were emptied as are taken away.
    objects.resize(objects.size() - removed);
}

DDraw::DDraw() {
    constexpr size_t PREWARM_OBJECTS = 128;
    pool_.reserve(PREWARM_OBJECTS);
    free_.reserve(PREWARM_OBJECTS);
    for (size_t i = 0; i < PREWARM_OBJECTS; ++i) {
        // Records are allocated one by one, so the raw pointers in the two lists stay valid when
        // the pool's vector grows.
        pool_.push_back(std::make_unique<DebugObject>());
        free_.push_back(pool_.back().get());
    }
    objects.reserve(PREWARM_OBJECTS + GROW_BY);
}

DDraw::DebugObject* DDraw::TakeObject() {
    if (free_.empty()) {
        pool_.push_back(std::make_unique<DebugObject>());
        // Room for every object to come back without growing the free list later.
        free_.reserve(pool_.capacity());
        // A new record skips the free list; it joins it when LateUpdate retires it.
        return pool_.back().get();
    }
    DebugObject* obj = free_.back();
    free_.pop_back();
    return obj;
}

void DDraw::File(DebugObject* obj) {
    // AddOrPopulate's placement: the first empty slot, which is the one after the filed objects;
    // growing the list in place so its capacity is reused.
    filed_ = std::min(filed_, objects.size());
    // Growth happens only when no empty slot is left: with 10 of 10 filed the list becomes 20 long
    // and the new record takes slot 10.
    if (filed_ == objects.size()) objects.resize(objects.size() + GROW_BY, nullptr);
    objects[filed_++] = obj;
}

// Core of the drawing forms. A null node makes its end a world point; otherwise the position is
// read in that node's local space, or as a direction for the Direction type. Nothing is drawn
// here: the record waits for the next LateUpdate pass.
void DDraw::DrawSomething(DebugObject::DType dtype, Transform* from, const Vector3& fromPos,
                          Transform* to, const Vector3& toPos, const Color& color,
                          float existTime) {
    DDraw* self = instance().Get();
    if (!self) {
        DLog::Log("DDraw: no DDraw in the scene, nothing is drawn");
        return;
    }
    DebugObject* obj = self->TakeObject();
    obj->type = dtype;
    obj->color = color;
    obj->from = from;
    // Stored separately because the reference alone could not later show whether a node had ever
    // been given.
    obj->localFrom = from != nullptr;
    obj->fromPos = fromPos;
    obj->to = to;
    obj->localTo = to != nullptr;
    obj->toPos = toPos;
    obj->timeLeft = existTime;
    self->File(obj);
}

// A linear search by component identity that skips empty slots. It also gives -1 when there is no
// instance, so -1 alone does not prove that the component is unrecorded.
int DDraw::GetNumberCurveID(const engine::Component* mono) {
    DDraw* self = instance().Get();
    if (!self) return -1;
    for (size_t i = 0; i < self->curves.size(); ++i) {
        const auto& entry = self->curves[i];
        if (entry && entry->mono.GetEvenIfDestroying() == mono) return static_cast<int>(i);
    }
    return -1;
}

void DDraw::ControlNumber(engine::Component* mono, float number, int index, bool timeSinceStartup) {
    DDraw* self = instance().Get();
    if (!self) {
        DLog::Log("DDraw: no DDraw in the scene, nothing is recorded");
        return;
    }
    int id = GetNumberCurveID(mono);
    if (id < 0) {
        self->curves = FrameworkExtensions::AddOrPopulate(
            std::move(self->curves), std::optional<NumberCurves>(NumberCurves{mono, {}}));
        // AddOrPopulate may place the entry in an empty slot instead of at the end, so its index
        // has to be looked up again.
        id = GetNumberCurveID(mono);
    }
    NumberCurves& entry = *self->curves[static_cast<size_t>(id)];
    // The size is made signed so that an empty list gives -1, and index 0 then creates the first
    // curve. One call adds at most one curve.
    if (static_cast<int>(entry.curves.size()) - 1 < index) {
        // The starting key guarantees that keys.back() below has something to read.
        entry.curves.push_back(engine::AnimationCurve{engine::Keyframe(0, 0)});
        // One spare place, because a full curve briefly holds 1025 keys between adding the new one
        // and erasing the oldest.
        entry.curves.back().keys.reserve(CURVE_KEYS + 1);
    }
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<size_t>(index) >= entry.curves.size()) {
        DLog::Log("DDraw: no curve " + std::to_string(index) + " to record into");
        return;
    }
    engine::AnimationCurve& curve = entry.curves[static_cast<size_t>(index)];
    const float time =
        timeSinceStartup ? engine::Time::realtimeSinceStartup : curve.keys.back().time + CURVE_STEP;
    // A recorder fed every frame keeps its latest stretch: the oldest key gives way, so a long
    // level neither grows the curve without end nor allocates once it is full.
    curve.AddKey(time, number);
    if (curve.keys.size() > CURVE_KEYS) curve.keys.erase(curve.keys.begin());
}

// ---- Ray casts ----

void DDraw::SetHitColor(RayLook& l, const Color& hit) {
    // One colour sets three: the miss colour is derived from the hit colour, and the after-hit
    // colour is that miss colour made nearly transparent.
    l.hit = hit;
    l.miss = FrameworkExtensions::Reverse(hit);
    l.after = FrameworkExtensions::SetAlpha(l.miss, AFTER_HIT_ALPHA);
}

Vector3 DDraw::ToEnd(const Vector3& origin, const Vector3& end, float& length) {
    const Vector3 d = end - origin;
    length = d.magnitude();
    // From (0,0,0) to (0,3,4) the length is 5 and the direction (0, 0.6, 0.8). The test avoids
    // dividing by zero when the points coincide.
    return length > 0 ? d / length : Vector3::zero;
}

void DDraw::DrawRay(const Vector3& o, const Vector3& d, float maxDistance, bool hit, float t,
                    const RayLook& l) {
    const Vector3 far = o + d * maxDistance;
    if (!hit) {
        DrawLine(o, far, l.miss, l.time);
        return;
    }
    // Distances are measured along d, so d is expected to have unit length. A hit at 4 on a ray of
    // 10 gives one line from 0 to 4 and a second from 4 to 10.
    const Vector3 at = o + d * t;
    DrawLine(o, at, l.hit, l.time);
    DrawLine(at, far, l.after, l.time);
}

bool DDraw::RaycastFull(const Vector3& o, const Vector3& d, RaycastHit& hit, float maxDistance,
                        int layerMask, const RayLook& l) {
    const bool found = engine::Physics::Raycast(o, d, hit, maxDistance, layerMask);
    // DrawRay reads the distance only when something was found, so the record's content after a
    // miss does not matter.
    DrawRay(o, d, maxDistance, found, hit.distance, l);
    if (found && l.addHitPoint) DrawPoint(hit.point, l.point, l.time);
    return found;
}

std::vector<engine::RaycastHit> DDraw::RaycastAllFull(const Vector3& o, const Vector3& d,
                                                      float maxDistance, int layerMask,
                                                      const RayLook& l) {
    std::vector<RaycastHit> hits = engine::Physics::RaycastAll(o, d, maxDistance, layerMask);
    // The colour changes at the first returned entry; the empty test keeps hits[0] from being read
    // when there is none.
    DrawRay(o, d, maxDistance, !hits.empty(), hits.empty() ? 0 : hits[0].distance, l);
    if (l.addHitPoint)
        for (const RaycastHit& h : hits) DrawPoint(h.point, l.point, l.time);
    return hits;
}

engine::RaycastHit2D DDraw::Raycast2DFull(const Vector3& o, const Vector3& d, float maxDistance,
                                          int layerMask, const RayLook& l) {
    // z is dropped before both the cast and the drawing, so the line shown is the ray that was
    // tested.
    const Vector2 o2(o.x, o.y), d2(d.x, d.y);
    RaycastHit2D hit = engine::Physics2D::Raycast(o2, d2, maxDistance, layerMask);
    DrawRay(Vector3(o2), Vector3(d2), maxDistance, static_cast<bool>(hit), hit.distance, l);
    if (hit && l.addHitPoint) DrawPoint(Vector3(hit.point), l.point, l.time);
    return hit;
}

std::vector<engine::RaycastHit2D> DDraw::RaycastAll2DFull(const Vector3& o, const Vector3& d,
                                                          float maxDistance, int layerMask,
                                                          const RayLook& l) {
    const Vector2 o2(o.x, o.y), d2(d.x, d.y);
    std::vector<RaycastHit2D> hits = engine::Physics2D::RaycastAll(o2, d2, maxDistance, layerMask);
    DrawRay(Vector3(o2), Vector3(d2), maxDistance, !hits.empty(),
            hits.empty() ? 0 : hits[0].distance, l);
    if (l.addHitPoint)
        for (const RaycastHit2D& h : hits) DrawPoint(Vector3(h.point), l.point, l.time);
    return hits;
}

bool DDraw::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                    float maxDistance, int layerMask, const Color& colorMiss, const Color& colorHit,
                    const Color& colorAfterHit, const Color& pointColor, float existTime,
                    bool addHitPoint) {
    // The braces fill RayLook by position: miss, hit, after, point, time, flag. Four neighbours
    // are colours, so a swapped pair would still compile.
    return RaycastFull(origin, direction, hitInfo, maxDistance, layerMask,
                       {colorMiss, colorHit, colorAfterHit, pointColor, existTime, addHitPoint});
}

bool DDraw::Raycast(const Vector3& origin, const Vector3& end, RaycastHit& hitInfo, int layerMask,
                    const Color& colorMiss, const Color& colorHit, const Color& colorAfterHit,
                    const Color& pointColor, float existTime, bool addHitPoint) {
    float length = 0;
    // The measured length becomes the maximum distance, so the cast stops at the end point.
    const Vector3 direction = ToEnd(origin, end, length);
    return Raycast(origin, direction, hitInfo, length, layerMask, colorMiss, colorHit,
                   colorAfterHit, pointColor, existTime, addHitPoint);
}

bool DDraw::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                    int layerMask) {
    RaycastHit hit;
    // The hit record is local and discarded. The false argument also turns off the hit point,
    // leaving only the lines.
    return RaycastFull(origin, direction, hit, maxDistance, layerMask, MakeLook<false>());
}

std::vector<engine::RaycastHit> DDraw::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, int layerMask,
                                                  const Color& colorMiss, const Color& colorHit,
                                                  const Color& colorAfterHit,
                                                  const Color& pointColor, float existTime,
                                                  bool addHitPoint) {
    return RaycastAllFull(origin, direction, maxDistance, layerMask,
                          {colorMiss, colorHit, colorAfterHit, pointColor, existTime, addHitPoint});
}

std::vector<engine::RaycastHit> DDraw::RaycastAll(const Vector3& origin, const Vector3& end,
                                                  int layerMask, const Color& colorMiss,
                                                  const Color& colorHit, const Color& colorAfterHit,
                                                  const Color& pointColor, float existTime,
                                                  bool addHitPoint) {
    float length = 0;
    const Vector3 direction = ToEnd(origin, end, length);
    return RaycastAll(origin, direction, length, layerMask, colorMiss, colorHit, colorAfterHit,
                      pointColor, existTime, addHitPoint);
}

engine::RaycastHit2D DDraw::Raycast2D(const Vector2& origin, const Vector2& direction,
                                      float maxDistance, int layerMask, const Color& colorMiss,
                                      const Color& colorHit, const Color& colorAfterHit,
                                      const Color& pointColor, float existTime, bool addHitPoint) {
    return Raycast2DFull(Vector3(origin), Vector3(direction), maxDistance, layerMask,
                         {colorMiss, colorHit, colorAfterHit, pointColor, existTime, addHitPoint});
}

engine::RaycastHit2D DDraw::Raycast2D(const Vector2& origin, const Vector2& end, int layerMask,
                                      const Color& colorMiss, const Color& colorHit,
                                      const Color& colorAfterHit, const Color& pointColor,
                                      float existTime, bool addHitPoint) {
    float length = 0;
    // Widened to 3D so that the 2D forms can share ToEnd; Raycast2DFull narrows the values again
    // for the cast.
    const Vector3 direction = ToEnd(Vector3(origin), Vector3(end), length);
    return Raycast2DFull(Vector3(origin), direction, length, layerMask,
                         {colorMiss, colorHit, colorAfterHit, pointColor, existTime, addHitPoint});
}

std::vector<engine::RaycastHit2D> DDraw::RaycastAll2D(
    const Vector2& origin, const Vector2& direction, float maxDistance, int layerMask,
    const Color& colorMiss, const Color& colorHit, const Color& colorAfterHit,
    const Color& pointColor, float existTime, bool addHitPoint) {
    return RaycastAll2DFull(
        Vector3(origin), Vector3(direction), maxDistance, layerMask,
        {colorMiss, colorHit, colorAfterHit, pointColor, existTime, addHitPoint});
}

std::vector<engine::RaycastHit2D> DDraw::RaycastAll2D(const Vector2& origin, const Vector2& end,
                                                      int layerMask, const Color& colorMiss,
                                                      const Color& colorHit,
                                                      const Color& colorAfterHit,
                                                      const Color& pointColor, float existTime,
                                                      bool addHitPoint) {
    float length = 0;
    // As in the single-hit form, the distance to the end point limits the cast, here for every hit
    // returned.
    const Vector3 direction = ToEnd(Vector3(origin), Vector3(end), length);
    return RaycastAll2DFull(
        Vector3(origin), direction, length, layerMask,
        {colorMiss, colorHit, colorAfterHit, pointColor, existTime, addHitPoint});
}

}  // namespace kitbag
