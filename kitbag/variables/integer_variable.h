// IntegerVariable: a shared 32-bit integer variable asset.
#pragma once

#include "kitbag/variables/template_variable.h"

namespace kitbag {

class IntegerVariable : public TemplateVariable<int> {
    HUSHRUN_TYPE(IntegerVariable, TemplateVariable<int>)

public:
    void SetToPrefs(const int& val) override;
    int GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<IntegerVariable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
