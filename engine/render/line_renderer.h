// LineRenderer (a polyline of given width and colours) and TrailRenderer (a ribbon behind a moving
// object that fades over `time` seconds of scaled time). Both face the camera.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector3.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    HUSHRUN_TYPE(LineRenderer, Renderer)

public:
    // World points when useWorldSpace, else in the object's local space.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white, endColor = Color::white;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void SetPosition(int i, const Vector3& p) {
        if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
    }
    void SetPositions(const std::vector<Vector3>& p) { positions = p; }
    void SetWidth(float w) { startWidth = endWidth = w; }

    void AppendGeometry(DrawList& list, const Camera& camera) override;

    static void Describe(ClassBuilder<LineRenderer>& b);
};

class TrailRenderer : public Renderer {
    HUSHRUN_TYPE(TrailRenderer, Renderer)

public:
    float time = 5.0f;  // seconds a point lives
    float startWidth = 1.0f, endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // From the head (0) to the tail (1).
    Gradient colorGradient;

    // Forgets every point.
    void Clear() {
        points_.clear();
        hasLast_ = false;
    }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    // Samples the object's position and drops points older than `time` (the effects clock calls
    // it).
    void Advance(float now);
    void AppendGeometry(DrawList& list, const Camera& camera) override;

    static void Describe(ClassBuilder<TrailRenderer>& b);

private:
    struct Point {
        Vector3 position;
        float birth;
    };
    std::vector<Point> points_;  // oldest first
    Vector3 lastLaid_;
    bool hasLast_ = false;
};

// Appends a camera-facing ribbon through points with per-point widths and colours.
void AppendRibbon(DrawList& list, const Camera& camera, const Vector3* points, const float* widths,
                  const Color* colors, size_t count);

}  // namespace engine
