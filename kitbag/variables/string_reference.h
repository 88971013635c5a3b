// StringReference: a reference to a StringVariable or a constant of its own.
#pragma once

#include "engine/core/object.h"
#include "kitbag/variables/string_variable.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

class StringReference : public TemplateReference<std::string> {
public:
    // The variable used outside constant mode; may be empty. Not owned.
    engine::Ref<StringVariable> variable;

    StringReference() = default;
    explicit StringReference(const std::string& r) : TemplateReference(r) {}

    GeneratableAsset* GetRef() const override;
    // Keeps newRef only when it is a StringVariable; anything else leaves no variable.
    void SetRef(GeneratableAsset* newRef) override;

protected:
    TemplateVariable<std::string>* TypedVariable() const override { return variable.Get(); }
};

}  // namespace kitbag
