// QuaternionReference: its generation slot.
#include "kitbag/variables/quaternion_reference.h"

namespace kitbag {

// Hands out the referenced variable as a generic asset and takes one back through a checked cast;
// null clears it.
GeneratableAsset* QuaternionReference::GetRef() const {
    return variable.Get();
}

void QuaternionReference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<QuaternionVariable*>(newRef);
}

}  // namespace kitbag
