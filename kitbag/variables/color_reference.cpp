// ColorReference: its generation slot.
#include "kitbag/variables/color_reference.h"

namespace kitbag {

GeneratableAsset* ColorReference::GetRef() const {
    return variable.Get();
}

void ColorReference::SetRef(GeneratableAsset* newRef) {
    variable = dynamic_cast<ColorVariable*>(newRef);
}

}  // namespace kitbag
