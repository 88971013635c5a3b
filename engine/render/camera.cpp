// Camera conversions and the list of enabled cameras.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine {

// Converts points between world, viewport and screen space for a perspective view, and keeps one
// process-wide list of enabled cameras. Conversions between world and screen go through viewport
// space in both directions, using the same half extents from the field of view and the same pixel
// rect, so a change to one direction needs its mirror in the other. Enabling and disabling
// maintain the list that the main-camera lookup walks.
HUSHRUN_REGISTER_TYPE(Camera)

void Camera::Describe(ClassBuilder<Camera>& b) {
    b.Enum<ClearFlags>({{"SolidColor", ClearFlags::SolidColor},
                        {"Depth", ClearFlags::Depth},
                        {"Nothing", ClearFlags::Nothing}});
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Field("nearClipPlane", &Camera::nearClipPlane).Field("farClipPlane", &Camera::farClipPlane);
    b.Field("backgroundColor", &Camera::backgroundColor).Field("clearFlags", &Camera::clearFlags);
    b.Field("depth", &Camera::depth).Field("rect", &Camera::rect);
    // The field is a plain int but is described as a LayerMask, so the getter wraps it and the
    // setter takes the mask's value back.
    b.Property(
        "cullingMask", [](const Camera& c) { return LayerMask(c.cullingMask); },
        [](Camera& c, const LayerMask& m) { c.cullingMask = m.value; });
}

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

Camera* Camera::main() {
    // With several tagged cameras the one enabled first wins; Exists has to pass before
    // gameObject() is used.
    for (Camera* c : Enabled())
        if (Exists(c) && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    // A zero or negative override means following the rect: 1920 by 1080 gives about 1.78, and a
    // rect without height gives 1 instead of a division by zero.
    if (aspect_ > 0.0f) return aspect_;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    // Camera-local space is left-handed like the world: +z is the view direction.
    const Transform* t = transform();
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    // At 60 degrees halfH is tan(30°), about 0.577, so at depth 10 a local y of 5.77 lands on
    // viewport y 1.
    float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    float z = local.z;
    // Keeps the division finite at the camera's own plane, with the sign preserved; the returned z
    // is still the unclamped depth. Behind the camera x and y come out mirrored, so callers must
    // look at z.
    if (std::fabs(z) < 1e-7f) z = z < 0.0f ? -1e-7f : 1e-7f;
    return {0.5f + 0.5f * local.x / (z * halfW), 0.5f + 0.5f * local.y / (z * halfH), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = transform();
    float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    float d = viewport.z;
    // At depth 0 the offsets vanish and the result is the camera's position, whatever x and y
    // were.
    Vector3 local{(viewport.x * 2.0f - 1.0f) * halfW * d, (viewport.y * 2.0f - 1.0f) * halfH * d,
                  d};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Two points at the same viewport spot, one unit of depth apart, give the direction; the z
    // passed in is ignored.
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToCamera(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
