// Vector3Reference: its generation slot.
#include "kitbag/variables/vector3_reference.h"

namespace kitbag {

// Connects the reference to its variable asset, and changes one component by sending a whole
// edited vector through SetValue.
GeneratableAsset* Vector3Reference::GetRef() const {
    return variable.Get();
}

void Vector3Reference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<Vector3Variable*>(newRef);
}

void Vector3Reference::SetX(float v) {
    engine::Vector3 value = Value();
    value.x = v;
    // The edit above touched a local copy, so without this call it would be lost.
    SetValue(value);
}

void Vector3Reference::SetY(float v) {
    engine::Vector3 value = Value();
    value.y = v;
    SetValue(value);
}

void Vector3Reference::SetZ(float v) {
    engine::Vector3 value = Value();
    value.z = v;
    SetValue(value);
}

}  // namespace kitbag
