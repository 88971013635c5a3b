// LevelRoute: a level's authored route, the way a good player takes through it, as steps of
// hold-and-steer, wait and release. It does nothing in play; with autoplay switched on (hushrun
// --autoplay) it plays the level itself by queuing the touches a finger would make: a press in
// the lower middle of the screen and a drag from there toward the next point, measured from the
// runner's true position every frame, so the same route finishes at any frame rate.
//
// Steps, in order:
// - Run: hold and steer toward `point` until the runner is within `radius` of it (on x and z).
//   With `land`, a point reached in the air counts once the runner lands.
// - Hold: hold and steer toward `point` for `seconds`, arrived or not.
// - Release: lift the finger and let `seconds` pass (hiding, waiting for a guard's turn).
// - Wait: keep the finger as it is for `seconds`.
// After the last step the finger keeps steering toward the last point; once the results show it
// lets go.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace game {

struct RouteStep {
    enum class Action : int32_t { Run = 0, Hold = 1, Release = 2, Wait = 3 };
    Action action = Action::Run;
    engine::Vector3 point;
    float seconds = 0;
    float radius = 0.6f;
    // Run: reached only on the ground (the finger holds its line through a jump).
    bool land = false;

    static void Describe(engine::ClassBuilder<RouteStep>& b) {
        b.Enum<Action>({{"Run", Action::Run},
                        {"Hold", Action::Hold},
                        {"Release", Action::Release},
                        {"Wait", Action::Wait}});
        b.Field("action", &RouteStep::action)
            .Field("point", &RouteStep::point)
            .Field("seconds", &RouteStep::seconds)
            .Field("radius", &RouteStep::radius)
            .Field("land", &RouteStep::land);
    }
};

class LevelRoute : public engine::Behaviour {
    HUSHRUN_TYPE(LevelRoute, engine::Behaviour)

public:
    std::vector<RouteStep> steps;
    // Seconds after the scene starts before the first step (the menu is up, the camera settles).
    float startDelay = 0.5f;
    // Drag length from the press point, in screen widths (well past the controls' dead zone).
    float dragLength = 0.12f;

    // Switched on by the app for --autoplay; every LevelRoute then drives its level.
    static inline bool autopilot = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The step being played; steps.size() once all are done.
    size_t CurrentStep() const { return step_; }
    // Metres along the route from `from` through every step's point, on x and z.
    float Length(const engine::Vector3& from) const;
    // Where the finger is (screen pixels) to steer along `dir` (world x, z) from the press point.
    engine::Vector2 DragPoint(engine::Vector2 dir) const;
    engine::Vector2 PressPoint() const;

    static void Describe(engine::ClassBuilder<LevelRoute>& b);

private:
    void Press(engine::Vector2 at);
    void MoveTo(engine::Vector2 at);
    void Lift();
    // Steering toward `point` from the runner; false when there is no runner to steer.
    bool SteerToward(const engine::Vector3& point);
    bool Reached(const RouteStep& s) const;
    bool InAir() const;

    size_t step_ = 0;
    float stepTime_ = 0;
    float sinceStart_ = 0;
    // The Run step's point was reached in the air; it ends on landing.
    bool landingPending_ = false;
    engine::Vector2 finger_;
    // A finger of the autopilot is down; shared by every route, as a restart reloads the scene
    // with the finger still down.
    static inline bool fingerDown_ = false;
};

}  // namespace game
