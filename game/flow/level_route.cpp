// The autopilot: a route played as touches.
#include "game/flow/level_route.h"

#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/character.h"
#include "game/ui/ui_end_node.h"

namespace game {

namespace {
constexpr int kFinger = 0;

engine::Vector2 Flat(const engine::Vector3& v) {
    return {v.x, v.z};
}

// Whole pixels, so a recorded replay holds exactly what was played.
engine::Vector2 Pixel(engine::Vector2 p) {
    return {std::round(p.x), std::round(p.y)};
}
}  // namespace

void LevelRoute::Describe(engine::ClassBuilder<LevelRoute>& b) {
    b.Field("steps", &LevelRoute::steps)
        .Field("startDelay", &LevelRoute::startDelay)
        .Field("dragLength", &LevelRoute::dragLength);
}

engine::Vector2 LevelRoute::PressPoint() const {
    return Pixel({engine::Screen::width * 0.5f, engine::Screen::height * 0.3f});
}

engine::Vector2 LevelRoute::DragPoint(engine::Vector2 dir) const {
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    const engine::Vector2 p = PressPoint();
    if (len < 1e-4f) return p;
    // Screen right is world +x and screen up is world +z, as the controls read a drag.
    const float r = dragLength * static_cast<float>(engine::Screen::width);
    return Pixel({p.x + dir.x / len * r, p.y + dir.y / len * r});
}

float LevelRoute::Length(const engine::Vector3& from) const {
    float total = 0;
    engine::Vector2 at = Flat(from);
    for (const RouteStep& s : steps) {
        if (s.action != RouteStep::Action::Run && s.action != RouteStep::Action::Hold) continue;
        const engine::Vector2 p = Flat(s.point);
        total += std::hypot(p.x - at.x, p.y - at.y);
        at = p;
    }
    return total;
}

void LevelRoute::Start() {
    step_ = 0;
    stepTime_ = 0;
    sinceStart_ = 0;
    landingPending_ = false;
    // A restart reloads the level with the autopilot's finger still down: lift it first, so
    // the new attempt starts from a fresh press as a player's would.
    if (autopilot && fingerDown_) Lift();
}

void LevelRoute::OnDestroy() {
    if (autopilot && fingerDown_) Lift();
}

void LevelRoute::Press(engine::Vector2 at) {
    engine::Input::QueueEvent(
        engine::InputEvent::Touch(engine::InputEvent::Type::TouchDown, kFinger, at));
    finger_ = at;
    fingerDown_ = true;
}

void LevelRoute::MoveTo(engine::Vector2 at) {
    if (at.x == finger_.x && at.y == finger_.y) return;
    engine::Input::QueueEvent(
        engine::InputEvent::Touch(engine::InputEvent::Type::TouchMove, kFinger, at));
    finger_ = at;
}

void LevelRoute::Lift() {
    engine::Input::QueueEvent(
        engine::InputEvent::Touch(engine::InputEvent::Type::TouchUp, kFinger, finger_));
    fingerDown_ = false;
}

bool LevelRoute::SteerToward(const engine::Vector3& point) {
    GameController* gc = GameController::instance().Get();
    Character* runner = gc ? gc->player.Get() : nullptr;
    if (!runner || runner->dead) return false;
    const engine::Vector3 at = runner->transform()->position();
    const engine::Vector2 target = DragPoint({point.x - at.x, point.z - at.z});
    if (!fingerDown_) {
        // Press, then drag out on the next frame: a press and its drag in one frame would be
        // read as a press that starts already outside the dead zone.
        Press(PressPoint());
        return true;
    }
    MoveTo(target);
    return true;
}

bool LevelRoute::Reached(const RouteStep& s) const {
    GameController* gc = GameController::instance().Get();
    Character* runner = gc ? gc->player.Get() : nullptr;
    if (!runner) return false;
    const engine::Vector3 at = runner->transform()->position();
    return std::hypot(s.point.x - at.x, s.point.z - at.z) <= s.radius;
}

bool LevelRoute::InAir() const {
    GameController* gc = GameController::instance().Get();
    Character* runner = gc ? gc->player.Get() : nullptr;
    if (!runner || runner->dead) return false;
    const Character::MyState st = runner->CurrentState();
    return st == Character::MyState::Falling || st == Character::MyState::WallRun;
}

void LevelRoute::Update() {
    if (!autopilot) return;
    // Once the results show, the finger lets go, as a player's would before pressing Next.
    if (UIEndNode* end = UIConnector::GetEndNode().Get(); end && end->IsShowing()) {
        if (fingerDown_) Lift();
        return;
    }
    const float dt = engine::Time::deltaTime;
    sinceStart_ += dt;
    if (sinceStart_ < startDelay) return;
    if (steps.empty()) return;
    if (step_ >= steps.size()) {
        SteerToward(steps.back().point);
        return;
    }
    const RouteStep& s = steps[step_];
    bool done = false;
    switch (s.action) {
        case RouteStep::Action::Run:
            // A point that asks for the landing and is reached in the air: the finger holds its
            // line until the runner lands, as a player's would, so a lift after it never starts
            // mid-jump.
            if (!landingPending_) SteerToward(s.point);
            if (fingerDown_ && (landingPending_ || Reached(s))) {
                landingPending_ = s.land && InAir();
                done = !landingPending_;
            }
            break;
        case RouteStep::Action::Hold:
            SteerToward(s.point);
            stepTime_ += dt;
            done = stepTime_ >= s.seconds;
            break;
        case RouteStep::Action::Release:
            if (fingerDown_) Lift();
            stepTime_ += dt;
            done = stepTime_ >= s.seconds;
            break;
        case RouteStep::Action::Wait:
            stepTime_ += dt;
            done = stepTime_ >= s.seconds;
            break;
    }
    if (done) {
        ++step_;
        stepTime_ = 0;
        landingPending_ = false;
    }
}

HUSHRUN_REGISTER_TYPE(LevelRoute)

}  // namespace game
