// FloatReference: its generation slot.
#include "kitbag/variables/float_reference.h"

namespace kitbag {

GeneratableAsset* FloatReference::GetRef() const {
    return variable.Get();
}

void FloatReference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<FloatVariable*>(newRef);
}

}  // namespace kitbag
