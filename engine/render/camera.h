// Camera: a perspective view of the scene. Conversions between world, viewport and screen space
// work headless, on Screen's configured size.
//
// Conventions: viewport coordinates run 0..1 from the bottom-left of the camera's rect; screen
// coordinates are pixels from the bottom-left of the screen; a z of a converted point is the
// depth in world units along the camera's forward axis (negative behind the camera).
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/core/vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
    HUSHRUN_TYPE(Camera, Behaviour)

public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;
    // The part of the screen it draws to, in viewport units.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Layers it draws (every layer by default).
    int cullingMask = -1;

    // Width over height of its pixel rect, unless set explicitly.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }
    // The rect in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    // The enabled camera on an active object tagged "MainCamera" (the first enabled), or null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // x, y in viewport units, z the depth in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point, unit direction.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // World to GL view space (looks down -z), and the GL projection.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

    // The aspect is not authored: it follows the pixel rect.
    static void Describe(ClassBuilder<Camera>& b);

private:
    float aspect_ = 0.0f;  // 0: follow the pixel rect
};

}  // namespace engine
