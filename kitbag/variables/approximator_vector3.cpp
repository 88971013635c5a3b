// ApproximatorVector3: registered by name for content.
#include "kitbag/variables/approximator_vector3.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(ApproximatorVector3)

}  // namespace kitbag
