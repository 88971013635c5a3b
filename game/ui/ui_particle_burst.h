// UIParticleBurst: a burst of small sprites flying out of a canvas object and fading, the canvas
// counterpart of a particle effect (world-space particles would be drawn under the canvas).
// Its sprites are made once, when it wakes, as children of its object.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace game {

class UIParticleBurst : public engine::Behaviour {
    HUSHRUN_TYPE(UIParticleBurst, engine::Behaviour)

public:
    engine::SpriteRef sprite;
    int count = 10;
    // Picked in turn for the particles; white when empty.
    std::vector<engine::Color> colors;
    // Reference units from the centre at the end of a particle's flight (0.6 to 1 times this).
    float distance = 220;
    // Seconds a particle flies.
    float lifetime = 0.7f;
    // Particle size, reference units.
    float size = 40;

    void Awake() override;
    // Sends every particle out from the centre (a running burst starts over).
    void Play();
    // True while some particle is still flying.
    bool isPlaying() const;

    static void Describe(engine::ClassBuilder<UIParticleBurst>& b);

private:
    std::vector<engine::Ref<engine::Image>> particles_;
};

}  // namespace game
