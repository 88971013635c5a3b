// The 32 named layers and layer masks. Names come from content/project.json.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
public:
    int value = 0;  // one bit per layer

    LayerMask() = default;
    LayerMask(int v) : value(v) {}  // NOLINT: masks and ints mix freely, as in content files
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }

    // -1 for an unknown (or empty) name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The names of the named layers in layer order (suggestions for a misspelt one).
    static std::vector<std::string> LayerNames();
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Replaces the table (project settings); empty strings leave a layer unnamed.
    static void SetLayerNames(const std::array<std::string, 32>& names);
    // Back to the engine defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
    // 4 "Water", 5 "UI".
    static void ResetLayerNames();

    // The default mask of ray casts: every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kEverything = -1;
};

}  // namespace engine
