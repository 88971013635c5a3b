// ScrollRect: drags a content rect inside a viewport, with rubber banding over the edges, an
// elastic return and inertia. Moves in LateUpdate on unscaled time.
//
// While dragging, the content follows the pointer (in viewport units); past an edge it follows
// with rubber banding. In LateUpdate, not dragging: an axis with an edge offset returns by smooth
// damp with smooth time = elasticity; otherwise, with inertia, velocity *= decelerationRate^dt
// and position += velocity * dt. A velocity component below 1 becomes 0. Dragging:
// velocity = Lerp(velocity, displacement / dt, dt * 10). A new press zeroes the velocity.
// Content smaller than the viewport counts as viewport-sized around its pivot.
// The drag handlers are virtual so that a subclass (a pager) can snap.
#pragma once

#include "engine/core/event.h"
#include "engine/core/rect.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    HUSHRUN_TYPE(ScrollRect, Behaviour)

public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // The visible window; this object's rect transform when empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Reference units per second.
    Vector2 velocity;
    // Raised with the normalized position whenever the content moved in LateUpdate.
    Event<Vector2> onValueChanged;

    // 0 at the left/bottom edge, 1 at the right/top; see the setters.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity = Vector2::zero; }

    // Velocity and position are run-time state, not authored.
    static void Describe(ClassBuilder<ScrollRect>& b);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // How far the content (moved by `delta`) must move back to sit inside the viewport.
    Vector2 CalculateOffset(const Vector2& delta) const;
    // The rubber-banded distance for an overshoot past an edge of a view of that size.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    RectTransform* ViewRect() const;
    // The viewport's rect and the content's bounds in the viewport's local space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    void SetContentAnchoredPosition(Vector2 position);

private:
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace engine
