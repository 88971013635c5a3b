// Transforms: position, rotation and scale relative to a parent, and the hierarchy of children.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
    HUSHRUN_TYPE(Transform, Component)

public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    // Product of the scales up the hierarchy (exact without skew).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    // Turns so that forward points along d (no change for a zero vector).
    void SetForward(const Vector3& d);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    // Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    // Re-parents (null: to the scene root). With worldPositionStays the world pose is kept.
    // Refuses (and logs) a parent that is this transform or one of its descendants.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* other) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Fields: localPosition, localRotation (Euler angles in files), localScale.
    static void Describe(ClassBuilder<Transform>& b);

private:
    friend class GameObject;
    friend class Lifecycle;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
