// StringVariable: a shared text variable asset.
#pragma once

#include <string>

#include "kitbag/variables/template_variable.h"

namespace kitbag {

// Supplies the storage half of a shared text value: the inherited saving paths write through
// SetToPrefs, the loading paths read through GetFromPrefs.
class StringVariable : public TemplateVariable<std::string> {
    HUSHRUN_TYPE(StringVariable, TemplateVariable<std::string>)

public:
    void SetToPrefs(const std::string& val) override;
    std::string GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<StringVariable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
