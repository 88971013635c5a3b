// The one walk over a canvas hierarchy shared by layout, hit tests and drawing: lays out each
// rect transform from its parent, carries canvas-group and clipping state down, and hands every
// active graphic to a visitor in draw order (parents before children, earlier siblings first).
// Recursive and free of heap use.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct CanvasWalkState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Screen-space clip rectangle from RectMask2Ds above (and on) the object.
    bool clipped = false;
    Rect clip;
};

// Screen corners of a laid-out rect transform: bottom-left, top-left, top-right, bottom-right.
inline std::array<Vector2, 4> ScreenCorners(const RectTransform& rt) {
    Vector2 size = rt.cachedSize();
    Vector2 min = -Vector2::Scale(rt.pivot(), size);
    const Affine2D& m = rt.cachedToScreen();
    return {m.Apply(min), m.Apply({min.x, min.y + size.y}), m.Apply(min + size),
            m.Apply({min.x + size.x, min.y})};
}

// Screen-space bounding box of a laid-out rect transform.
inline Rect ScreenBounds(const RectTransform& rt) {
    const std::array<Vector2, 4> c = ScreenCorners(rt);
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

inline Rect IntersectRects(const Rect& a, const Rect& b) {
    float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

template <class Visitor>
void WalkCanvasNode(RectTransform& rt, CanvasWalkState state, Visitor& visitor) {
    GameObject* go = rt.gameObject();
    if (!go->activeInHierarchy()) return;
    const auto& components = go->GetAllComponents();
    for (Component* c : components) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled() && !g->IsDestroyed()) {
            if (g->ignoreParentGroups) {
                state.alpha = g->alpha;
                state.interactable = g->interactable;
                state.blocksRaycasts = g->blocksRaycasts;
            } else {
                state.alpha *= g->alpha;
                state.interactable = state.interactable && g->interactable;
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            }
        } else if (auto* m = dynamic_cast<RectMask2D*>(c); m && m->enabled() && !m->IsDestroyed()) {
            Rect r = ScreenBounds(rt);
            state.clip = state.clipped ? IntersectRects(state.clip, r) : r;
            state.clipped = true;
        }
    }
    for (size_t i = 0; i < components.size(); ++i) {
        auto* g = dynamic_cast<Graphic*>(components[i]);
        if (g && g->enabled() && !g->IsDestroyed()) visitor.Graphic(*g, state);
    }
    for (int i = 0; i < rt.childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(rt.GetChild(i));
        if (!child) continue;
        child->LayoutInParent(rt.cachedSize(), rt.pivot(), rt.cachedToScreen());
        WalkCanvasNode(*child, state, visitor);
    }
}

// Walks a root canvas from its rect transform down.
template <class Visitor>
void WalkCanvas(Canvas& canvas, Visitor& visitor) {
    RectTransform* root = canvas.rectTransform();
    if (!root) return;
    root->LayoutAsRoot();
    WalkCanvasNode(*root, CanvasWalkState{}, visitor);
}

}  // namespace engine
