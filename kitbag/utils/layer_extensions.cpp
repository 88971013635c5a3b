// LayerExtensions: mask bit operations.
#include "kitbag/utils/layer_extensions.h"

#include <cstdint>

namespace kitbag {

namespace {
// 1 << (layer mod 32), wrapping like a 32-bit shift so -1 gives bit 31.
int LayerBit(int layer) {
    // The conversion to unsigned turns -1 into 0xFFFFFFFF, whose low five bits are 31, and keeps
    // the shift count within 0..31, where a shift is defined. Layer 35 gives 35 & 31 = 3, hence 8.
    return static_cast<int>(uint32_t{1} << (static_cast<uint32_t>(layer) & 31u));
}
int NameBit(std::string_view name) {
    return LayerBit(engine::LayerMask::NameToLayer(name));
}
}  // namespace

void LayerExtensions::Activate(engine::LayerMask& layerMask, int layer) {
    // The argument is used as a mask as it stands: passing 3 sets bits 0 and 1, not bit 3.
    layerMask.value |= layer;
}

void LayerExtensions::Deactivate(engine::LayerMask& layerMask, int layer) {
    layerMask.value &= ~layer;
}

void LayerExtensions::Toggle(engine::LayerMask& layerMask, int layer) {
    layerMask.value ^= layer;
}

bool LayerExtensions::Includes(engine::LayerMask layerMask, int layer) {
    return (layerMask.value & LayerBit(layer)) > 0;
}

void LayerExtensions::Activate(engine::LayerMask& layerMask, std::string_view layer) {
    Activate(layerMask, NameBit(layer));
}

void LayerExtensions::Deactivate(engine::LayerMask& layerMask, std::string_view layer) {
    Deactivate(layerMask, NameBit(layer));
}

void LayerExtensions::Toggle(engine::LayerMask& layerMask, std::string_view layer) {
    Toggle(layerMask, NameBit(layer));
}

bool LayerExtensions::Includes(engine::LayerMask layerMask, std::string_view layer) {
    // Tests the bit here instead of calling the int form, which would take the bit for a layer
    // number and shift again.
    return (layerMask.value & NameBit(layer)) > 0;
}

}  // namespace kitbag
