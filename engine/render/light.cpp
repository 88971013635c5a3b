// Lights and render settings.
#include "engine/render/light.h"

#include <algorithm>

namespace engine {

HUSHRUN_REGISTER_TYPE(Light)

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

void Light::OnEnable() {
    Enabled().push_back(this);
}
void Light::OnDisable() {
    std::erase(Enabled(), this);
}
const std::vector<Light*>& Light::allEnabled() {
    return Enabled();
}

void RenderSettings::Reset() {
    ambientSkyColor = {0.21f, 0.23f, 0.26f, 1.0f};
    ambientEquatorColor = {0.11f, 0.13f, 0.13f, 1.0f};
    ambientGroundColor = {0.05f, 0.04f, 0.03f, 1.0f};
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
}

}  // namespace engine
