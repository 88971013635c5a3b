// ColorReference: a reference to a ColorVariable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/color_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class ColorReference : public TemplateReference<engine::Color> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<ColorVariable> variable;

    ColorReference() = default;
    explicit ColorReference(const engine::Color& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a ColorVariable; anything else leaves no variable.
    void SetRef(GeneratableAsset* newRef) override;

protected:
    TemplateVariable<engine::Color>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
