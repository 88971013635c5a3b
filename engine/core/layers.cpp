// Layer names.
#include "engine/core/layers.h"

namespace engine {

namespace {
// Holds one table of 32 layer names, indexed by layer number, built from these defaults on first
// use, read by each lookup and replaced whole by the setters.
std::array<std::string, 32> Defaults() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = Defaults();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // An empty string marks an unnamed slot, so without this check an empty name would match layer
    // 3 in the default table.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[static_cast<size_t>(layer)];
}

std::vector<std::string> LayerMask::LayerNames() {
    std::vector<std::string> out;
    for (const std::string& n : Names())
        if (!n.empty()) out.push_back(n);
    return out;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        int l = NameToLayer(name);
        // Skips the -1 of an unknown name, which is no valid shift; by default "Water" and "UI"
        // give 16 | 32 = 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void LayerMask::SetLayerNames(const std::array<std::string, 32>& names) {
    Names() = names;
}
void LayerMask::ResetLayerNames() {
    Names() = Defaults();
}

}  // namespace engine
