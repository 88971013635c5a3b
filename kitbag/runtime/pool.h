// Pool: which of the object pools a poolable template belongs to.
#pragma once

#include <cstdint>

namespace kitbag {

enum class Pool : int32_t {
    None = 0,  // not pooled: created and destroyed as usual
    Entities = 1,
    Decals = 2,
    Projectiles = 3,
    Audio = 4,
};

}  // namespace kitbag
