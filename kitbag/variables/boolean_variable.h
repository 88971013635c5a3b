// BooleanVariable: a shared true/false variable asset.
#pragma once

#include "kitbag/variables/template_variable.h"

namespace kitbag {

// Binds the shared variable template to bool, overriding how the value goes to and from the player
// preferences and describing itself through the template's DescribeVariable.
class BooleanVariable : public TemplateVariable<bool> {
    HUSHRUN_TYPE(BooleanVariable, TemplateVariable<bool>)

public:
    void SetToPrefs(const bool& val) override;
    bool GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<BooleanVariable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
