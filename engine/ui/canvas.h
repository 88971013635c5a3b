// Canvas (a screen-space overlay drawn over the 3D view) and its scaler.
//
// Only root canvases (a Canvas whose rect transform has no rect-transform parent) are driven by
// the screen; a Canvas further down is an ordinary part of its root canvas. Root canvases are
// drawn in ascending sortingOrder (ties: the one enabled first below) and hit-tested in reverse.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector2.h"

namespace engine {

class RectTransform;

// Scales a canvas so that its layout, written in reference units, fits the screen.
class CanvasScaler : public Behaviour {
    HUSHRUN_TYPE(CanvasScaler, Behaviour)

public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler();

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // The resolution the layout is authored for; the project's reference resolution by default.
    Vector2 referenceResolution;
    // 0 matches the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight = 0;
    // Used by ConstantPixelSize.
    float scaleFactor = 1;

    // Screen pixels per reference unit for a screen of that size; 1 for a degenerate size.
    float ComputeScaleFactor(const Vector2& screenSize) const;

    static void Describe(ClassBuilder<CanvasScaler>& b);
};

class Canvas : public Behaviour {
    HUSHRUN_TYPE(Canvas, Behaviour)

public:
    // Higher draws on top of lower.
    int sortingOrder = 0;

    RectTransform* rectTransform() const;
    // Screen pixels per reference unit: from an enabled CanvasScaler on this object, else 1.
    float scaleFactor() const;
    // True when no parent carries a Canvas.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled root canvases, sorted by sortingOrder (stable: first enabled first). The list is
    // owned by the engine and valid until a canvas is enabled or disabled.
    static const std::vector<Canvas*>& RootCanvasesInOrder();
    // Lays out every enabled root canvas (rects, screen maps, Transform positions).
    static void LayoutAll();

    static void Describe(ClassBuilder<Canvas>& b);

private:
    uint64_t canvasOrder_ = 0;
};

}  // namespace engine
