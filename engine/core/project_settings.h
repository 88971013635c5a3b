// Project-wide settings, read from content/project.json at start-up (defaults until then). Every
// engine folder reads what it needs from here, so the loader needs to know none of them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

struct ProjectSettings {
    // Layer names (empty: unnamed); also installed into LayerMask when loaded.
    std::array<std::string, 32> layers;
    // Bit j of collisionMatrix[i]: layers i and j collide. All set by default.
    std::array<uint32_t, 32> collisionMatrix;
    float fixedDeltaTime = 0.02f;
    Vector3 gravity{0, -9.81f, 0};
    Vector2 gravity2D{0, -9.81f};
    // Ray casts hit trigger colliders unless this is off.
    bool queriesHitTriggers = true;
    float defaultMaxAngularVelocity = 7.0f;
    // Canvas scaler reference resolution (portrait).
    Vector2 referenceResolution{1080, 1920};
    // The app's own settings (store page address, SDK keys, cipher key and IV ...), as text.
    std::map<std::string, std::string> app;

    ProjectSettings() { collisionMatrix.fill(0xFFFFFFFFu); }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
        return (collisionMatrix[static_cast<size_t>(a)] >> b) & 1u;
    }
    // An app setting, or `fallback` when absent.
    std::string App(const std::string& key, const std::string& fallback = "") const {
        auto it = app.find(key);
        return it == app.end() ? fallback : it->second;
    }

    // The settings in force (mutable so the loader and tests can fill them).
    static ProjectSettings& Current() {
        static ProjectSettings settings;
        return settings;
    }
};

}  // namespace engine
