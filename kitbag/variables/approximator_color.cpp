// ApproximatorColor: registered by name for content.
#include "kitbag/variables/approximator_color.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(ApproximatorColor)

}  // namespace kitbag
