// Vector3Variable: a shared 3D vector variable asset.
#pragma once

#include "engine/core/vector3.h"
#include "kitbag/variables/template_variable.h"

namespace kitbag {

// Saves the vector in preferences as three floats under keys that start with the asset's name; a
// component with no saved value reads as _defaultValue's.
class Vector3Variable : public TemplateVariable<engine::Vector3> {
    HUSHRUN_TYPE(Vector3Variable, TemplateVariable<engine::Vector3>)

public:
    void SetToPrefs(const engine::Vector3& val) override;
    engine::Vector3 GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<Vector3Variable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
