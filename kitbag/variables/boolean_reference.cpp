// BooleanReference: its generation slot.
#include "kitbag/variables/boolean_reference.h"

namespace kitbag {

GeneratableAsset* BooleanReference::GetRef() const {
    return variable.Get();
}

void BooleanReference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<BooleanVariable*>(newRef);
}

}  // namespace kitbag
