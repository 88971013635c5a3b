// Canvas registry, sort order and the canvas scaler's formula.
#include "engine/ui/canvas.h"

#include "engine/core/class_description.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/screen.h"
#include "engine/ui/internal/canvas_walk_internal.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/internal/ui_system_internal.h"

namespace engine {

// Tracks the enabled canvases and works out how many screen pixels a reference unit covers.
// Enabling or disabling a canvas edits the list in UiSystem's shared state and clears
// rootsCollected, which makes the next RootCanvasesInOrder call gather the roots again. That
// ordered list drives layout, drawing and hit tests.
HUSHRUN_REGISTER_TYPE(CanvasScaler)
HUSHRUN_REGISTER_TYPE(Canvas)

void CanvasScaler::Describe(ClassBuilder<CanvasScaler>& b) {
    b.Enum<ScaleMode>({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                       {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    b.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    b.Field("referenceResolution", &CanvasScaler::referenceResolution);
    b.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    b.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

void Canvas::Describe(ClassBuilder<Canvas>& b) {
    b.Field("sortingOrder", &Canvas::sortingOrder);
}

// The project's resolution is copied at construction, so a later change to the project settings
// does not reach existing scalers.
CanvasScaler::CanvasScaler()
    : referenceResolution(ProjectSettings::Current().referenceResolution) {}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    // The screen size plays no part in this mode; a factor of zero or less counts as 1.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    // Blending the logarithms makes 0.5 treat a doubled width and a halved height alike.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // With a 1920x1080 reference on a 3840x1080 screen, logW is 1 and logH is 0: match 0 gives 2,
    // match 1 gives 1, and 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

// Null when the object has a plain Transform; RootCanvasesInOrder leaves such a canvas out.
RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

float Canvas::scaleFactor() const {
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ComputeScaleFactor(
        Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    UiSystem::EnsureRegistered();
    // A fresh number on every enable, so a canvas switched off and on again goes behind the others
    // in the tie order and draws above those with equal sortingOrder.
    canvasOrder_ = ++UiSystem::State().canvasCounter;
    UiSystem::State().canvases.push_back(this);
    UiSystem::State().rootsCollected = false;
}

void Canvas::OnDisable() {
    std::erase(UiSystem::State().canvases, this);
    // sortedRoots may still hold this canvas; clearing the flag has it rebuilt before anyone reads
    // it again.
    UiSystem::State().rootsCollected = false;
}

const std::vector<Canvas*>& Canvas::RootCanvasesInOrder() {
    auto& s = UiSystem::State();
    if (!s.rootsCollected) {
        s.sortedRoots.clear();
        for (Canvas* c : s.canvases)
            if (c->isRootCanvas() && c->rectTransform()) s.sortedRoots.push_back(c);
        s.rootsCollected = true;
    }
    // Sort orders are plain fields that may change at any time, so sort every call: an insertion
    // sort on a handful of canvases, stable and free of heap use.
    auto before = [](const Canvas* a, const Canvas* b) {
        // Canvases enabled with orders 2, 0, 0 come out as second, third, first.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->canvasOrder_ < b->canvasOrder_;
    };
    auto& v = s.sortedRoots;
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && before(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    return v;
}

void Canvas::LayoutAll() {
    for (Canvas* c : RootCanvasesInOrder()) {
        // The walk itself does the layout, so the visitor has nothing to do. The word class in its
        // parameter is needed because the method has the same name as the type.
        struct NoVisit {
            void Graphic(class Graphic&, const CanvasWalkState&) {}
        } v;
        WalkCanvas(*c, v);
    }
}

}  // namespace engine
