// Vector3Reference: a reference to a Vector3Variable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/vector3_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class Vector3Reference : public TemplateReference<engine::Vector3> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<Vector3Variable> variable;

    Vector3Reference() = default;
    explicit Vector3Reference(const engine::Vector3& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a Vector3Variable; anything else leaves no variable.
    void SetRef(GeneratableAsset* newRef) override;

    // A component of Value; setting one assigns the whole vector back through Value.
    float x() const { return Value().x; }
    float y() const { return Value().y; }
    float z() const { return Value().z; }
    void SetX(float v);
    void SetY(float v);
    void SetZ(float v);
    float magnitude() const { return Value().magnitude(); }
    // Value at unit length (all three components); zero when too short to normalise.
    engine::Vector3 normalized() const { return Value().normalized(); }
    // Assigns Value its own normalised form.
    void Normalize() { SetValue(normalized()); }

protected:
    TemplateVariable<engine::Vector3>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
