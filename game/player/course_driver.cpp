// CourseDriver: the scripted run of the test course.
#include "game/player/course_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

// Update reads the character's position and state, has StickFor turn them into a stick, and writes
// the stick and the speed factor to the variables. LaneAt supplies the lane that StickFor steers
// toward.
float CourseDriver::LaneAt(float z) const {
    float lane = 0;
    // The last entry that matches wins, so lanes must be sorted by rising x. Before the first
    // entry the lane is 0.
    for (const engine::Vector2& l : lanes)
        if (z >= l.x) lane = l.y;
    return lane;
}

engine::Vector2 CourseDriver::StickFor(float x, float z, Character::MyState state) const {
    if (state == Character::MyState::Hiding) return engine::Vector2(slideDir, 0);
    // With lane 3, x 1 and steer 0.6, the product 1.2 is clamped to 0.6, and normalising (0.6, 1)
    // gives about (0.51, 0.86).
    const float sx = std::clamp((LaneAt(z) - x) * steer, -maxSteer, maxSteer);
    return engine::Vector2(sx, 1).normalized();
}

void CourseDriver::Update() {
    Character* c = character.Get();
    if (!c || !c->enabled()) return;
    elapsed_ += engine::Time::deltaTime;
    const engine::Vector3 p = c->transform()->position();
    // finished_ latches, so drifting back behind finishZ does not restart the run.
    if (finished_ || p.z > finishZ) {
        finished_ = true;
        speedK.SetValue(0.0f);
        return;
    }
    if (elapsed_ < startDelay) return;
    inputMovement.SetValue(StickFor(p.x, p.z, c->CurrentState()));
    speedK.SetValue(speed);
}

void CourseDriver::Describe(engine::ClassBuilder<CourseDriver>& b) {
    b.Field("character", &CourseDriver::character);
    b.Field("inputMovement", &CourseDriver::inputMovement).Field("speedK", &CourseDriver::speedK);
    b.Field("startDelay", &CourseDriver::startDelay).Field("lanes", &CourseDriver::lanes);
    b.Field("steer", &CourseDriver::steer).Field("maxSteer", &CourseDriver::maxSteer);
    b.Field("slideDir", &CourseDriver::slideDir).Field("finishZ", &CourseDriver::finishZ);
    b.Field("speed", &CourseDriver::speed);
}

HUSHRUN_REGISTER_TYPE(CourseDriver)

}  // namespace game
