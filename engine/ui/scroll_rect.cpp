// ScrollRect dragging, rubber banding, elastic return and inertia.
#include "engine/ui/scroll_rect.h"

#include "engine/core/class_description.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

// Drag handlers place the content from the pointer, and LateUpdate moves it between drags by
// elastic return or inertia. Both go through CalculateOffset, which compares the content's bounds
// with the viewport in the viewport's local space, and through SetContentAnchoredPosition, which
// holds a disabled axis still. LateUpdate also samples the drag's speed into velocity, so the
// motion carries on after release, and raises onValueChanged when the position differs from the
// previous sample. The normalized accessors convert between those bounds and a scroll fraction.
HUSHRUN_REGISTER_TYPE(ScrollRect)

void ScrollRect::Describe(ClassBuilder<ScrollRect>& b) {
    b.Enum<MovementType>({{"Unrestricted", MovementType::Unrestricted},
                          {"Elastic", MovementType::Elastic},
                          {"Clamped", MovementType::Clamped}});
    b.Field("content", &ScrollRect::content).Field("viewport", &ScrollRect::viewport);
    b.Field("horizontal", &ScrollRect::horizontal).Field("vertical", &ScrollRect::vertical);
    b.Field("movementType", &ScrollRect::movementType).Field("elasticity", &ScrollRect::elasticity);
    b.Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

// Null when no viewport is set and this object's transform is not a RectTransform, so callers
// check the result.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// The view is filled in whenever a viewport exists; contentBounds stays an empty rect without
// content or when the viewport's screen map can't be inverted.
void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* v = ViewRect();
    RectTransform* c = content.Get();
    view = v ? v->rect() : Rect();
    contentBounds = Rect();
    if (!v || !c) return;
    Affine2D toView;
    if (!v->LocalToScreen().Inverse(toView)) return;
    // Goes through screen space, so content and viewport need not share a parent. All four corners
    // are mapped because rotation can make any of them the extreme one.
    Affine2D contentToView = toView * c->LocalToScreen();
    Rect r = c->rect();
    Vector2 p[4] = {contentToView.Apply(r.min()), contentToView.Apply({r.xMin(), r.yMax()}),
                    contentToView.Apply(r.max()), contentToView.Apply({r.xMax(), r.yMin()})};
    Vector2 lo = p[0], hi = p[0];
    for (const Vector2& q : p) {
        lo = Vector2::Min(lo, q);
        hi = Vector2::Max(hi, q);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 size = hi - lo, viewSize = view.size(), pivot = c->pivot();
    // Pads a short axis to exactly the view's size. With a view 100 wide and content spanning 0 to
    // 60 with pivot 0.25, the excess of 40 is split 10 and 30, giving -10 to 90.
    for (int i = 0; i < 2; ++i) {
        float excess = viewSize[i] - size[i];
        if (excess > 0) {
            lo[i] -= excess * pivot[i];
            hi[i] += excess * (1 - pivot[i]);
        }
    }
    contentBounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, bounds;
    Bounds(view, bounds);
    bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        // Bounds are at least as large as the view, so both edges can't show a gap at once and one
        // correction is enough. For a view of 0 to 100 and content at -150 to 50, the offset is
        // +50.
        float min = bounds.min()[i] + delta[i], max = bounds.max()[i] + delta[i];
        if (min > view.min()[i])
            offset[i] = view.min()[i] - min;
        else if (max < view.max()[i])
            offset[i] = view.max()[i] - max;
    }
    return offset;
}

// Grows ever more slowly with the overshoot and stays below viewSize, keeping the overshoot's
// sign. An overshoot of 100 in a view of 100 gives (1 - 1/1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

// Drops the old sample, so the first LateUpdate after enabling records a baseline without raising
// onValueChanged or deriving a velocity from movement made while disabled.
void ScrollRect::OnEnable() {
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = Vector2::zero;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = Vector2::zero;
}

// Stores the start of both pointer and content. OnDrag works from this pair rather than adding up
// steps, so rubber banding doesn't compound from one event to the next.
void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = ViewRect();
    if (!isActiveAndEnabled() || !v || !content) return;
    if (!v->ScreenToLocal(data.position, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = ViewRect();
    if (!dragging_ || !isActiveAndEnabled() || !v || !content) return;
    Vector2 local;
    if (!v->ScreenToLocal(data.position, local)) return;
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // Clamp inside first, then let the rubber band give back part of the overshoot.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = v->rect().size();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0) position[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    // Measured before any movement, so content left past an edge starts to return even when
    // velocity is zero.
    Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging_ && dt > 0 && (offset != Vector2::zero || velocity != Vector2::zero)) {
        Vector2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0) {
                float speed = velocity[i];
                // The target is the edge itself, position plus offset. The current velocity feeds
                // the damping and is stored back, so a fling past the edge turns into the return
                // without a jump in speed.
                position[i] = Mathf::SmoothDamp(position[i], position[i] + offset[i], speed,
                                                elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[i] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // velocity of 1000 falls to about 135 after one second, however many frames that
                // took.
                velocity[i] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[i]) < 1) velocity[i] = 0;
                position[i] += velocity[i] * dt;
            } else {
                velocity[i] = 0;
            }
        }
        // The inertia step may have crossed an edge, so the overshoot is removed before the
        // position is written.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    Vector2 now = c->anchoredPosition();
    // Must run before prevPosition_ is updated below. A move of 10 in 0.02 s is a speed of 500,
    // and blending by 0.2 takes a velocity of 0 to 100.
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 newVelocity = (now - prevPosition_) / dt;
        velocity = Vector2::Lerp(velocity, newVelocity, dt * 10);
    }
    if (!hasPrev_ || now != prevPosition_) {
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = now;
        hasPrev_ = true;
    }
}

// With a view of 0 to 100 and content from -50 to 250, this gives 50 / 200 = 0.25. Overscrolled
// content gives values outside 0 to 1. Content that fits has no range to divide by, so it reports
// 0 or 1 by the side it has moved to.
float ScrollRect::NormalizedOnAxis(int axis) const {
    Rect view, bounds;
    Bounds(view, bounds);
    float contentSize = bounds.size()[axis], viewSize = view.size()[axis];
    if (contentSize <= viewSize) return view.min()[axis] > bounds.min()[axis] ? 1.0f : 0.0f;
    return (view.min()[axis] - bounds.min()[axis]) / (contentSize - viewSize);
}

// Inverse of NormalizedOnAxis. It writes the position directly, so it also works on an axis closed
// to dragging, and clears that axis's velocity so that inertia doesn't carry the content away from
// the requested place.
void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, bounds;
    Bounds(view, bounds);
    float hidden = bounds.size()[axis] - view.size()[axis];
    float desiredMin = view.min()[axis] - value * hidden;
    Vector2 position = c->anchoredPosition();
    position[axis] += desiredMin - bounds.min()[axis];
    c->SetAnchoredPosition(position);
    velocity[axis] = 0;
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}
void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedOnAxis(0, v.x);
    SetNormalizedOnAxis(1, v.y);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedOnAxis(0, v);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedOnAxis(1, v);
}

}  // namespace engine
