// CourseDriver: plays the test course without touch controls, by writing the stick and speed
// variables the controls would write. It runs at full speed along +z, steers toward the lane
// authored for the stretch it is on, slides along cover in the authored direction until the
// cover ends, and stops once past the finish.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "game/player/character.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/vector2_reference.h"

namespace game {

class CourseDriver : public engine::Behaviour {
    HUSHRUN_TYPE(CourseDriver, engine::Behaviour)

public:
    engine::Ref<Character> character;
    kitbag::Vector2Reference inputMovement;  // the stick the character reads
    kitbag::FloatReference speedK;           // the speed factor the character reads
    float startDelay = 0.5f;                 // seconds standing before the run starts
    // Lane changes along the course: x is the world z where it starts, y the lane's world x.
    std::vector<engine::Vector2> lanes;
    float steer = 0.6f;     // stick x per unit of distance from the lane
    float maxSteer = 0.6f;  // largest stick x while following a lane
    float slideDir = 1.0f;  // stick x while in cover (+1 slides toward +x)
    float finishZ = 0.0f;   // world z of the finish line
    float speed = 1.0f;     // the speed factor while running

    // The stick the driver wants for the character at world x, z in `state`.
    engine::Vector2 StickFor(float x, float z, Character::MyState state) const;
    float LaneAt(float z) const;

    void Update() override;

    static void Describe(engine::ClassBuilder<CourseDriver>& b);

private:
    float elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace game
