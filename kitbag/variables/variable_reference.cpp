// VariableReference: which modes use the asset, and the names files give the modes.
#include "kitbag/variables/variable_reference.h"

#include "engine/core/class_description.h"
#include "kitbag/variables/reference_codecs.h"

namespace kitbag {

bool VariableReference::UsesRef() const {
    return useMode == UseMode::useVariable || useMode == UseMode::monitorVariable;
}

namespace detail {
void DeclareUseModeNames() {
    static const bool declared = [] {
        engine::DeclareEnum<VariableReference::UseMode>(
            {{"useConstant", VariableReference::UseMode::useConstant},
             {"useVariable", VariableReference::UseMode::useVariable},
             {"monitorVariable", VariableReference::UseMode::monitorVariable}});
        return true;
    }();
    (void)declared;
}
}  // namespace detail

}  // namespace kitbag
