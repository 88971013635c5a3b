// FloatVariable: a shared float variable asset.
#pragma once

#include "kitbag/variables/template_variable.h"

namespace kitbag {

// Binds the shared variable template to float, overriding how the value goes to and from the
// player preferences and describing itself through the template's DescribeVariable.
class FloatVariable : public TemplateVariable<float> {
    HUSHRUN_TYPE(FloatVariable, TemplateVariable<float>)

public:
    void SetToPrefs(const float& val) override;
    float GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<FloatVariable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
