// Lights and render settings.
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/class_description.h"

namespace engine {

// Keeps the process-wide state behind lighting: a list of enabled lights and the static
// RenderSettings values. Lights add and remove themselves as they are enabled and disabled, so
// list order is enable order. A RenderSettingsComponent overwrites the statics when enabled, and
// they keep those values until another Apply, a Reset or a direct write.
HUSHRUN_REGISTER_TYPE(Light)
HUSHRUN_REGISTER_TYPE(RenderSettingsComponent)

void Light::Describe(ClassBuilder<Light>& b) {
    b.Enum<LightType>({{"Directional", LightType::Directional}});
    b.Field("type", &Light::type).Field("color", &Light::color);
    b.Field("intensity", &Light::intensity);
}

// Copies each setting unconditionally, even the fog distances while fog is off, so no value from
// an earlier component survives.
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
// The function-local static is built on first use, so a caller never meets an unconstructed list.
std::vector<Light*>& Enabled() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

void Light::OnEnable() {
    Enabled().push_back(this);
}
void Light::OnDisable() {
    // std::erase keeps the order of the remaining lights, so disabling the first promotes the next
    // oldest. It does nothing when the light is absent.
    std::erase(Enabled(), this);
}
// This is the live list, not a copy: enabling or disabling a light while iterating over it
// invalidates the iterators.
const std::vector<Light*>& Light::allEnabled() {
    return Enabled();
}

void RenderSettings::Reset() {
    ambientSkyColor = kDefaultAmbientSky;
    ambientEquatorColor = kDefaultAmbientEquator;
    ambientGroundColor = kDefaultAmbientGround;
    fog = false;
    fogColor = kDefaultFogColor;
    fogMode = kDefaultFogMode;
    fogDensity = kDefaultFogDensity;
    fogStartDistance = kDefaultFogStart;
    fogEndDistance = kDefaultFogEnd;
}

}  // namespace engine
