// FloatReference: a reference to a FloatVariable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class FloatReference : public TemplateReference<float> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<FloatVariable> variable;

    FloatReference() = default;
    explicit FloatReference(const float& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a FloatVariable; anything else leaves no variable.
    void SetRef(GeneratableAsset* newRef) override;

protected:
    TemplateVariable<float>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
