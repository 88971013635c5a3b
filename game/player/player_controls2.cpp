// PlayerControls2: press tracking, the dead zone, the stick with the magnetic pull, the ramp.
#include "game/player/player_controls2.h"

#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/camera_controller2.h"
#include "game/ui/ui_game_menu.h"
#include "kitbag/utils/input_helper.h"

namespace game {

HUSHRUN_REGISTER_TYPE(PlayerControls2)

namespace {
// Below this the drag has no direction worth steering by.
constexpr float MIN_STICK = 0.01f;
}  // namespace

void PlayerControls2::Awake() {
    alwaysStanding = false;
    _camera = engine::Camera::main();
}

engine::Vector2 PlayerControls2::TouchUnits(const engine::Vector2& screen) {
    // The camera may wake after us; look again while there is none.
    if (!engine::Exists(_camera.Get())) _camera = engine::Camera::main();
    engine::Vector2 vp;
    float aspect;
    if (const engine::Camera* cam = _camera.Get()) {
        const engine::Vector3 v = cam->ScreenToViewportPoint({screen.x, screen.y, 0});
        vp = {v.x, v.y};
        aspect = cam->aspect();
    } else {
        vp = {screen.x / static_cast<float>(engine::Screen::width),
              screen.y / static_cast<float>(engine::Screen::height)};
        aspect =
            static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    }
    if (aspect > 0) vp.y /= aspect;
    return vp;
}

engine::Vector2 PlayerControls2::KeyDirection() {
    using engine::Input;
    using engine::KeyCode;
    engine::Vector2 d;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) d.x += 1;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) d.x -= 1;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) d.y += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) d.y -= 1;
    return d;
}

void PlayerControls2::Update() {
    using engine::TouchPhase;
    // Press tracking on the first touch; without one, keys may stand in for the finger.
    const auto& touches = kitbag::InputHelper::GetTouches();
    engine::Vector2 point;
    engine::Vector2 keys;
    bool byKeys = false;
    const bool tapMode = !repushToContinue.Value();
    if (!tapMode) tapRunning = false;
    if (!touches.empty()) {
        const engine::Touch& t = touches.front();
        point = TouchUnits(t.position);
        if (t.phase == TouchPhase::Began) {
            if (tapMode && tapRunning) {
                tapRunning = false;
                stopTap_ = true;
                holding = false;
            } else {
                prevPos = point;
                holding = true;
            }
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (tapMode && holding && !stopTap_ && t.phase == TouchPhase::Ended) {
                tapRunning = true;
                noMove = false;  // a tap without a drag runs on in the last direction
            }
            stopTap_ = false;
            holding = false;
        }
    } else {
        stopTap_ = false;
        keys = keyboardSteering ? KeyDirection() : engine::Vector2::zero;
        if (keys.sqrMagnitude() == 0 && gamepadSteering) keys = engine::Gamepad::leftStick();
        byKeys = keys.sqrMagnitude() > 0;
        holding = byKeys;
    }
    // A tap-mode run ends with the level (results, death).
    if (!GameCameraEnabled()) tapRunning = false;

    // The in-game HUD's hold hint hides while the finger is down (or a tap-mode run goes on).
    if (UIConnector::instance().Get()) {
        if (UIGameMenu* menu = UIConnector::GetGameMenu().Get())
            menu->hideTutor = holding || tapRunning;
    }
    alwaysStanding = true;

    // Stick.
    if (holding) {
        stickVec = byKeys ? keys : point - prevPos;
        if (stickVec.magnitude() < minRad && !cameOut) {
            stickVec = engine::Vector2::zero;
            noMove = true;
        } else {
            cameOut = true;
            noMove = false;
        }
        stickVec = stickVec.normalized();
    } else {
        cameOut = false;
    }

    // The shared stick follows the drag (or its last direction) plus the pull, while in play.
    if (stickVec.magnitude() > MIN_STICK && GameCameraEnabled()) {
        if (kitbag::Vector2Variable* s = stick.Get()) {
            const engine::Vector2 pull = magnetic ? magnetic->Value() : engine::Vector2::zero;
            s->SetValue(stickVec + pull);
            s->SetValue(s->Value().normalized());
        }
    }

    // Speed ramp: the one write of the speed factor this frame.
    const bool running = holding || tapRunning;
    const float rate = (!running || noMove) ? -stopCoef : accelerationCoef;
    holdF = engine::Mathf::Clamp(holdF + rate * engine::Time::deltaTime, 0.0f, 1.0f);
    slowF.SetValue(holdF);
}

bool PlayerControls2::GameCameraEnabled() {
    const GameController* gc = GameController::instance().Get();
    const CameraController2* cam = gc ? gc->gameCamera.Get() : nullptr;
    return !cam || cam->enabled();
}

void PlayerControls2::Describe(engine::ClassBuilder<PlayerControls2>& b) {
    b.Field("minRad", &PlayerControls2::minRad)
        .Field("stick", &PlayerControls2::stick)
        .Field("magnetic", &PlayerControls2::magnetic)
        .Field("slowF", &PlayerControls2::slowF)
        .Field("slowF0", &PlayerControls2::slowF0)
        .Field("accelerationCoef", &PlayerControls2::accelerationCoef)
        .Field("stopCoef", &PlayerControls2::stopCoef)
        .Field("cameOut", &PlayerControls2::cameOut)
        .Field("gamepadSteering", &PlayerControls2::gamepadSteering)
        .Field("repushToContinue", &PlayerControls2::repushToContinue)
        .Field("keyboardSteering", &PlayerControls2::keyboardSteering);
}

}  // namespace game
