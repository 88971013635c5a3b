// Vector2Reference: its generation slot.
#include "kitbag/variables/vector2_reference.h"

namespace kitbag {

GeneratableAsset* Vector2Reference::GetRef() const {
    return variable.Get();
}

void Vector2Reference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<Vector2Variable*>(newRef);
    // A clone of the variable starts from this reference's constant.
    if (Vector2Variable* v = variable.Get()) v->SetValue(constantValue);
}

void Vector2Reference::SetX(float v) {
    engine::Vector2 value = Value();
    value.x = v;
    SetValue(value);
}

void Vector2Reference::SetY(float v) {
    engine::Vector2 value = Value();
    value.y = v;
    SetValue(value);
}

}  // namespace kitbag
