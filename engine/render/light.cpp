// Lights and render settings.
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/class_description.h"

namespace engine {

HUSHRUN_REGISTER_TYPE(Light)
HUSHRUN_REGISTER_TYPE(RenderSettingsComponent)

void Light::Describe(ClassBuilder<Light>& b) {
    b.Enum<LightType>({{"Directional", LightType::Directional}});
    b.Field("type", &Light::type).Field("color", &Light::color);
    b.Field("intensity", &Light::intensity);
}

void RenderSettingsComponent::Apply() const {
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
}

void RenderSettingsComponent::Describe(ClassBuilder<RenderSettingsComponent>& b) {
    using C = RenderSettingsComponent;
    b.Enum<FogMode>({{"Linear", FogMode::Linear},
                     {"Exponential", FogMode::Exponential},
                     {"ExponentialSquared", FogMode::ExponentialSquared}});
    b.Field("ambientSkyColor", &C::ambientSkyColor)
        .Field("ambientEquatorColor", &C::ambientEquatorColor)
        .Field("ambientGroundColor", &C::ambientGroundColor);
    b.Field("fog", &C::fog).Field("fogColor", &C::fogColor).Field("fogMode", &C::fogMode);
    b.Field("fogDensity", &C::fogDensity)
        .Field("fogStartDistance", &C::fogStartDistance)
        .Field("fogEndDistance", &C::fogEndDistance);
}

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
