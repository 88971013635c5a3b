// ApproximatorFloat: registered by name for content.
#include "kitbag/variables/approximator_float.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(ApproximatorFloat)

}  // namespace kitbag
