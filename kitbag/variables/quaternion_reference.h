// QuaternionReference: a reference to a QuaternionVariable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/quaternion_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class QuaternionReference : public TemplateReference<engine::Quaternion> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<QuaternionVariable> variable;

    QuaternionReference() = default;
    explicit QuaternionReference(const engine::Quaternion& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a QuaternionVariable; anything else leaves no variable.
    void SetRef(GeneratableAsset* newRef) override;

protected:
    TemplateVariable<engine::Quaternion>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
