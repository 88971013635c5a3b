// PlayerControls2: the one-finger control. The first touch (or the mouse, through InputHelper)
// becomes the shared stick direction and the shared speed factor that the character reads in its
// physics step. Dragging away from the press point steers; holding ramps the speed up; lifting
// ramps it down while the runner keeps its last direction.
//
// Desktop: with no touch and no mouse press, the arrow keys or WASD steer through the same path
// (holding a key is holding the finger; keys never wait in the dead zone); without keys, a
// gamepad's left stick does the same.
//
// Two start gestures, chosen by the menu's controls swapper through repushToContinue:
// - hold (true, the design's): run while the finger is down;
// - tap (false), for players who cannot keep a finger down: a press steers as usual, and when
//   it lifts the runner keeps running in that direction; the next tap stops it (that tap only
//   stops). A cancelled touch starts nothing.
//
// Choices made here:
// - A cancelled touch, and a frame without any touch, end the hold exactly as a lift does; the
//   stick never turns toward the screen corner that a missing touch would be measured from.
// - The speed factor is written once per frame, with the ramp's value; the step that sets it to 0
//   or 1 on the way is not written, so listeners never see the transient value.
// - Without a game controller or game camera in the scene (a test or a sandbox) the stick
//   always steers, as the character treats such a level as being played.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "engine/render/camera.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/vector2_variable.h"

namespace game {

class PlayerControls2 : public engine::Behaviour {
    HUSHRUN_TYPE(PlayerControls2, engine::Behaviour)

public:
    // Dead-zone radius, in screen widths, that a fresh press must leave before it steers.
    float minRad = 0.05f;
    // The shared stick direction (the character's inputMovement reads the same variable).
    engine::Ref<kitbag::Vector2Variable> stick;
    // Pull toward a near enemy, written by the kills manager; added to the drag.
    engine::Ref<kitbag::Vector2Variable> magnetic;
    // The shared speed factor, 0 to 1 (the character's speedK reads the same value).
    kitbag::FloatReference slowF;
    // A finger (or key) is down.
    bool holding = false;
    bool alwaysStanding = false;
    // The press point, in touch units (screen widths on both axes).
    engine::Vector2 prevPos;
    float slowF0 = 0;  // unused, kept for authored data
    // The raw direction of the current drag; kept after the finger lifts.
    engine::Vector2 stickVec;
    // The speed ramp, 0 to 1.
    float holdF = 0;
    // Ramp-up and ramp-down rates, per second.
    float accelerationCoef = 2;
    float stopCoef = 2;
    // The current press has left the dead zone. True at creation, so a press already down in the
    // first frame (the one that starts play) steers at once; every frame without a finger clears
    // it, so a press that comes later waits in the dead zone like any other.
    bool cameOut = true;
    // The current press is still inside the dead zone.
    bool noMove = false;
    // Arrow keys and WASD steer when no finger or mouse is down.
    bool keyboardSteering = true;
    // A gamepad's left stick steers when no finger, mouse or key is down.
    bool gamepadSteering = true;
    // The start gesture: true = hold to run, false = tap to start and tap to stop.
    kitbag::BooleanReference repushToContinue{true};
    // Tap mode: the runner keeps running after the finger lifted.
    bool tapRunning = false;

    void Awake() override;
    void Update() override;

    // A screen point (pixels) in touch units: viewport coordinates with y scaled by 1 / aspect.
    engine::Vector2 TouchUnits(const engine::Vector2& screen);

    static void Describe(engine::ClassBuilder<PlayerControls2>& b);

private:
    engine::Ref<engine::Camera> _camera;
    bool stopTap_ = false;  // the finger down is the tap that stopped a tap-mode run

    // The level is being played: the game camera is enabled.
    static bool GameCameraEnabled();
    // Arrow keys and WASD as a direction (zero when none or opposite keys are held).
    static engine::Vector2 KeyDirection();
};

}  // namespace game
