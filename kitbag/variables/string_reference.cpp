// StringReference: its generation slot.
#include "kitbag/variables/string_reference.h"

namespace kitbag {

GeneratableAsset* StringReference::GetRef() const {
    return variable.Get();
}

void StringReference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<StringVariable*>(newRef);
}

}  // namespace kitbag
