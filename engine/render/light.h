// Light (directional) and RenderSettings (ambient light and fog), read by the forward renderer.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

// A directional light shining along its transform's forward axis. The renderer uses the first
// enabled one (in enable order).
class Light : public Behaviour {
    HUSHRUN_TYPE(Light, Behaviour)

public:
    enum class LightType { Directional };
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Light*>& allEnabled();

    static void Describe(ClassBuilder<Light>& b);
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    // Three-colour ambient: sky lights surfaces facing up, equator the sides, ground the
    // undersides.
    // The values of a scene that sets none; Reset and a fresh RenderSettingsComponent use them.
    static constexpr Color kDefaultAmbientSky{0.21f, 0.23f, 0.26f, 1.0f};
    static constexpr Color kDefaultAmbientEquator{0.11f, 0.13f, 0.13f, 1.0f};
    static constexpr Color kDefaultAmbientGround{0.05f, 0.04f, 0.03f, 1.0f};
    static constexpr Color kDefaultFogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr FogMode kDefaultFogMode = FogMode::ExponentialSquared;
    static constexpr float kDefaultFogDensity = 0.01f;
    static constexpr float kDefaultFogStart = 0.0f;
    static constexpr float kDefaultFogEnd = 300.0f;

    static inline Color ambientSkyColor = kDefaultAmbientSky;
    static inline Color ambientEquatorColor = kDefaultAmbientEquator;
    static inline Color ambientGroundColor = kDefaultAmbientGround;
    static inline bool fog = false;
    static inline Color fogColor = kDefaultFogColor;
    static inline FogMode fogMode = kDefaultFogMode;
    static inline float fogDensity = kDefaultFogDensity;      // exponential modes
    static inline float fogStartDistance = kDefaultFogStart;  // linear mode, from the camera
    static inline float fogEndDistance = kDefaultFogEnd;
    // Back to the defaults above (engine reset).
    static void Reset();
};

// A scene's render settings as content holds them: a component whose fields are copied into
// RenderSettings when it is enabled (the last one enabled wins; disabling it changes nothing).
class RenderSettingsComponent : public Behaviour {
    HUSHRUN_TYPE(RenderSettingsComponent, Behaviour)

public:
    // The defaults, not the current statics: a scene that leaves a value out gets the default,
    // not whatever the previous scene set.
    Color ambientSkyColor = RenderSettings::kDefaultAmbientSky;
    Color ambientEquatorColor = RenderSettings::kDefaultAmbientEquator;
    Color ambientGroundColor = RenderSettings::kDefaultAmbientGround;
    bool fog = false;
    Color fogColor = RenderSettings::kDefaultFogColor;
    FogMode fogMode = RenderSettings::kDefaultFogMode;
    float fogDensity = RenderSettings::kDefaultFogDensity;
    float fogStartDistance = RenderSettings::kDefaultFogStart;
    float fogEndDistance = RenderSettings::kDefaultFogEnd;

    // Copies the fields into RenderSettings.
    void Apply() const;
    void OnEnable() override { Apply(); }

    static void Describe(ClassBuilder<RenderSettingsComponent>& b);
};

}  // namespace engine
