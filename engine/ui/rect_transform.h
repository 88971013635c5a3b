// RectTransform: the transform of canvas objects, a rectangle laid out inside its parent's rect
// by anchors, a pivot, an anchored position and a size delta.
//
// Layout is computed from the parent's rect up to the root canvas, whose rect is the screen in
// reference units (screen size / scale factor) and whose local space maps onto screen pixels
// (origin bottom-left). "World" corners are therefore screen pixels.
// The anchored position is the authority: the Transform's local position is rewritten from it
// whenever a layout field is set and at every canvas walk (events, drawing). Moving the object
// through the Transform API (SetPosition, SetLocalPosition, SetParent keeping the world pose) is
// noticed at the next layout read and turned into a new anchored position. Local scale and the
// rotation about z apply as usual; a rect transform whose parent is not a rect transform and which
// has no Canvas lays out from its own local position with its size delta as its size.
#pragma once

#include <array>
#include <string>

#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

// A 2D affine map: p' = (m00 x + m01 y + tx, m10 x + m11 y + ty).
struct Affine2D {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;

    Vector2 Apply(const Vector2& p) const {
        return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty};
    }
    // The inverse map; false (and identity) when the map is degenerate (a zero scale).
    bool Inverse(Affine2D& out) const;
    // This map after `local`: Apply(local.Apply(p)).
    Affine2D operator*(const Affine2D& local) const;
};

class RectTransform : public Transform {
    HUSHRUN_TYPE(RectTransform, Transform)

public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // A new object with a RectTransform, under `parent` (keeping its anchored layout), or a root
    // of the active scene when parent is null.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    // anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta, besides Transform's fields.
    static void Describe(ClassBuilder<RectTransform>& b);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    // Both anchors at once.
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 pivot() const { return pivot_; }
    // Moves the rect so that the new pivot sits where the anchored position says (as on an
    // editor's pivot field without the move-back).
    void SetPivot(const Vector2& v);
    // Offset of the pivot from the anchor reference point, in parent units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    // Size minus the size the anchors span.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);

    // The rect in local space: the pivot is the origin.
    Rect rect() const;
    // Lower-left corner offset from the lower-left anchor; upper-right from the upper-right one.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);
    // Sets the size along an axis keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right (z from the
    // object's world position).
    std::array<Vector3, 4> GetWorldCorners() const;
    // The map from this rect's local space to screen pixels.
    Affine2D LocalToScreen() const;
    // Screen point to local point; false when the rect is degenerate.
    bool ScreenToLocal(const Vector2& screenPoint, Vector2& local) const;
    // True when the screen point falls inside the rect.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // Internal: lays this rect out inside a parent of `parentSize`/`parentPivot` whose local space
    // maps to the screen by `parentToScreen`; writes the local position back and caches the result.
    void LayoutInParent(const Vector2& parentSize, const Vector2& parentPivot,
                        const Affine2D& parentToScreen);
    // Internal: lays out a root (a canvas, or a free rect).
    void LayoutAsRoot();
    // The size and screen map of the last layout (valid during a canvas walk).
    Vector2 cachedSize() const { return cachedSize_; }
    const Affine2D& cachedToScreen() const { return cachedToScreen_; }

private:
    struct Layout {
        Vector2 size;
        Affine2D toScreen;
    };
    // The parent, when it is a rect transform; null otherwise.
    RectTransform* ParentRect() const;
    // Full layout up the chain (no cache).
    Layout ComputeLayout() const;
    // Anchor reference point within a parent of that size and pivot.
    Vector2 AnchorReference(const Vector2& parentSize, const Vector2& parentPivot) const;
    // The same within the parent rect transform as laid out now; zero without one.
    Vector2 AnchorReferenceInParent() const;
    Vector2 ParentSize() const;
    // Takes up a move made through the Transform API.
    void SyncFromTransform(const Vector2& anchorRef) const;
    void WriteLocalPosition();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    mutable Vector2 lastWritten_;  // the local xy written last; anything else is a Transform move
    Vector2 cachedSize_;
    Affine2D cachedToScreen_;
};

}  // namespace engine
