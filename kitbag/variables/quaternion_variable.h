// QuaternionVariable: a shared rotation variable asset.
#pragma once

#include "engine/core/quaternion.h"
#include "kitbag/variables/template_variable.h"

namespace kitbag {

// Gives the shared quaternion value its storage: the inherited SetValue (with autoSave), Save and
// Reset write through SetToPrefs, while Load, Reset and a scene change with autoLoad read through
// GetFromPrefs.
class QuaternionVariable : public TemplateVariable<engine::Quaternion> {
    HUSHRUN_TYPE(QuaternionVariable, TemplateVariable<engine::Quaternion>)

public:
    void SetToPrefs(const engine::Quaternion& val) override;
    engine::Quaternion GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<QuaternionVariable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
