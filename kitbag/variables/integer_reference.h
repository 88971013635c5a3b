// IntegerReference: a reference to a IntegerVariable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/integer_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class IntegerReference : public TemplateReference<int> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<IntegerVariable> variable;

    IntegerReference() = default;
    explicit IntegerReference(const int& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a IntegerVariable; anything else leaves no variable.
    void SetRef(GeneratableAsset* newRef) override;

protected:
    TemplateVariable<int>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
