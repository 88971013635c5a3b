// Vector2Variable: a shared 2D vector variable asset.
#pragma once

#include "engine/core/vector2.h"
#include "kitbag/variables/template_variable.h"

namespace kitbag {

// Saves the vector in preferences as two floats under keys that start with the asset's name, so a
// renamed asset no longer finds its saved value.
class Vector2Variable : public TemplateVariable<engine::Vector2> {
    HUSHRUN_TYPE(Vector2Variable, TemplateVariable<engine::Vector2>)

public:
    void SetToPrefs(const engine::Vector2& val) override;
    engine::Vector2 GetFromPrefs() const override;
    static void Describe(engine::ClassBuilder<Vector2Variable>& b) { DescribeVariable(b); }
};

}  // namespace kitbag
