// RectMask2D registration (the clipping itself happens in the canvas walk).
#include "engine/ui/rect_mask_2d.h"

namespace engine {

HUSHRUN_REGISTER_TYPE(RectMask2D)

}  // namespace engine
