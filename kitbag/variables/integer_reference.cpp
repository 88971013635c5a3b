// IntegerReference: its generation slot.
#include "kitbag/variables/integer_reference.h"

namespace kitbag {

GeneratableAsset* IntegerReference::GetRef() const {
    return variable.Get();
}

void IntegerReference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<IntegerVariable*>(newRef);
}

}  // namespace kitbag
