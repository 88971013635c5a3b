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
    static inline Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1.0f};
    static inline Color ambientEquatorColor{0.11f, 0.13f, 0.13f, 1.0f};
    static inline Color ambientGroundColor{0.05f, 0.04f, 0.03f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;       // exponential modes
    static inline float fogStartDistance = 0.0f;  // linear mode, world units from the camera
    static inline float fogEndDistance = 300.0f;
    // Back to the defaults above (engine reset).
    static void Reset();
};

// A scene's render settings as content holds them: a component whose fields are copied into
// RenderSettings when it is enabled (the last one enabled wins; disabling it changes nothing).
class RenderSettingsComponent : public Behaviour {
    HUSHRUN_TYPE(RenderSettingsComponent, Behaviour)

public:
    Color ambientSkyColor = RenderSettings::ambientSkyColor;
    Color ambientEquatorColor = RenderSettings::ambientEquatorColor;
    Color ambientGroundColor = RenderSettings::ambientGroundColor;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    // Copies the fields into RenderSettings.
    void Apply() const;
    void OnEnable() override { Apply(); }

    static void Describe(ClassBuilder<RenderSettingsComponent>& b);
};

}  // namespace engine
