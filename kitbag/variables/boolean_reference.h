// BooleanReference: a reference to a BooleanVariable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/boolean_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class BooleanReference : public TemplateReference<bool> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<BooleanVariable> variable;

    BooleanReference() = default;
    explicit BooleanReference(const bool& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a BooleanVariable; anything else leaves no variable.
    void SetRef(GeneratableAsset* newRef) override;

protected:
    TemplateVariable<bool>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
