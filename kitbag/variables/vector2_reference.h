// Vector2Reference: a reference to a Vector2Variable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/vector2_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class Vector2Reference : public TemplateReference<engine::Vector2> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<Vector2Variable> variable;

    Vector2Reference() = default;
    explicit Vector2Reference(const engine::Vector2& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a Vector2Variable; anything else leaves no variable.
    // A kept variable is then assigned this reference's constant (through its setter).
    void SetRef(GeneratableAsset* newRef) override;

    // A component of Value; setting one assigns the whole vector back through Value.
    float x() const { return Value().x; }
    float y() const { return Value().y; }
    void SetX(float v);
    void SetY(float v);
    float magnitude() const { return Value().magnitude(); }
    // Value at unit length; zero when too short to normalise.
    engine::Vector2 normalized() const { return Value().normalized(); }
    // Assigns Value its own normalised form.
    void Normalize() { SetValue(normalized()); }

protected:
    TemplateVariable<engine::Vector2>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
