// VariableReference: which modes use the asset.
#include "kitbag/variables/variable_reference.h"

namespace kitbag {

bool VariableReference::UsesRef() const {
    return useMode == UseMode::useVariable || useMode == UseMode::monitorVariable;
}

}  // namespace kitbag
