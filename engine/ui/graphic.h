// Graphic: the base of everything a canvas draws (images, texts): a colour, whether pointer
// presses can land on it, and the geometry it adds to the canvas draw list.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"

namespace engine {

class RectTransform;
class Canvas;
struct CanvasDrawList;
struct CanvasWalkState;

class Graphic : public Behaviour {
    HUSHRUN_TYPE(Graphic, Behaviour)

public:
    Color color = Color::white;
    // Pointer presses can pick this graphic.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas it is drawn on (the nearest Canvas up the hierarchy), or null.
    Canvas* canvas() const;

    // A colour multiplier set by selectables (their colour tint), applied on top of `color`.
    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    // True when a screen point lands on this graphic (its rect; subclasses may refine).
    virtual bool Raycast(const Vector2& screenPoint) const;

    static void Describe(ClassBuilder<Graphic>& b);

    // Internal: appends this graphic's draw items; its rect transform has been laid out.
    virtual void PopulateDrawList(CanvasDrawList& list, const CanvasWalkState& state) const = 0;

protected:
    // color * tint with the walk's group alpha applied.
    Color DrawColor(const Color& base, const CanvasWalkState& state) const;

private:
    Color tint_ = Color::white;
};

}  // namespace engine
