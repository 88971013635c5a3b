// VariableReference: the untyped part of a reference, a plain value a component holds instead of
// a field. It either carries its own constant or uses a variable asset.
#pragma once

#include <cstdint>

#include "kitbag/variables/i_generatable_slot.h"

namespace kitbag {

class VariableReference : public IGeneratableSlot {
public:
    // monitorVariable behaves exactly like useVariable.
    enum class UseMode : int32_t { useConstant = 0, useVariable = 1, monitorVariable = 2 };

    UseMode useMode = UseMode::useConstant;

    bool UseConstant() const { return useMode == UseMode::useConstant; }
    bool UsesRef() const override;
};

}  // namespace kitbag
