// ColorVariable: a shared colour variable asset.
#pragma once

#include "engine/core/color.h"
#include "kitbag/variables/template_variable.h"

namespace kitbag {

// Binds the shared variable template to a colour, overriding how the value goes to and from the
// player preferences, where each of the four channels has its own key.
class ColorVariable : public TemplateVariable<engine::Color> {
    HUSHRUN_TYPE(ColorVariable, TemplateVariable<engine::Color>)

public:
    void SetToPrefs(const engine::Color& val) override;
    engine::Color GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<ColorVariable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
