// Registration and descriptions of the core classes content names: Transform, Behaviour and
// GameObject.
#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// Each property pairs a getter with a setter, so a value is applied through the same setter that
// code calls.
void Transform::Describe(ClassBuilder<Transform>& b) {
    b.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    b.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
    b.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

// Declared once on the base; the schema of a derived class includes its bases' fields.
void Behaviour::Describe(ClassBuilder<Behaviour>& b) {
    b.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}

// Describes a callable method only, so GameObject adds no property here.
void GameObject::Describe(ClassBuilder<GameObject>& b) {
    b.Method("SetActive", &GameObject::SetActive);
}

HUSHRUN_REGISTER_TYPE(Transform)
HUSHRUN_REGISTER_TYPE(Behaviour)
HUSHRUN_REGISTER_TYPE(GameObject)

}  // namespace engine
