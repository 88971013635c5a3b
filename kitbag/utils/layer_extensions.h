// LayerExtensions: changing and testing layer masks by layer bits or by layer name.
#pragma once

#include <string_view>

#include "engine/core/layers.h"

namespace kitbag {

// The int forms take layer as a set of bits, except Includes, which takes a layer number. The
// name forms turn the name into its number (-1 for an unknown name) and that into the bit
// 1 << (number mod 32), so an unknown name acts on bit 31. Includes reads the masked value as a
// signed 32-bit number and wants it above 0, so layer 31 never counts.
class LayerExtensions {
public:
    static void Activate(engine::LayerMask& layerMask, int layer);
    static void Deactivate(engine::LayerMask& layerMask, int layer);
    static void Toggle(engine::LayerMask& layerMask, int layer);
    static bool Includes(engine::LayerMask layerMask, int layer);

    static void Activate(engine::LayerMask& layerMask, std::string_view layer);
    static void Deactivate(engine::LayerMask& layerMask, std::string_view layer);
    static void Toggle(engine::LayerMask& layerMask, std::string_view layer);
    static bool Includes(engine::LayerMask layerMask, std::string_view layer);
};

}  // namespace kitbag
