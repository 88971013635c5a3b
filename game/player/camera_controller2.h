// CameraController2: the level camera. It follows its target (the character, the ragdoll root
// after death) with a fixed offset through a damped spring, leans the view ahead of the run, and
// in cover drops lower, tilts and shifts toward the open side so the player sees past the wall.
// Its enabled flag also says whether the level is being played (the end point and a fall death
// disable it; the controls steer only while it is enabled). Runs late in the frame.
//
// Choices made here:
// - The per-frame blend factors (movementShiftSpeed, wallShiftSpeed and the pitch's) are the
//   factors of one 1/60 s frame; other frame lengths compound them, so the camera moves the same
//   at any frame rate.
// - The pitch is blended the shortest way round (a pitch just below 0 reads back near 360).
// - Without a target the camera stands still; without a character it follows without leaning.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "kitbag/runtime/singleton_mono.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/vector2_reference.h"

namespace game {

class Character;

class CameraController2 : public kitbag::SingletonMono<CameraController2> {
    HUSHRUN_TYPE(CameraController2, kitbag::SingletonMono<CameraController2>)

public:
    // Authored, read by nothing.
    kitbag::Vector2Reference input;
    // The character's speed factor.
    kitbag::FloatReference speedK;
    engine::Ref<Character> player;
    // What is followed: the character, and the ragdoll root after death.
    engine::Ref<engine::Transform> target;
    // Smoothing time of the follow, seconds.
    float smoothSpeed = 0.2f;
    // Length of the lean in the direction of travel.
    float maxShift = 2;
    // Lean blend factor per frame while running, and lean and tilt factor in cover.
    float movementShiftSpeed = 0.05f;
    float wallShiftSpeed = 0.05f;
    // How far the view drops in cover, its pitch there (degrees), and the sideways shift.
    float lowerAtWall = 2;
    float angAtWall = 20;
    float sideShiftAtWall = 2;

    // --- run time ---
    // Offset from the target, taken at start.
    engine::Vector3 shift;
    engine::Vector3 curVel;
    // The current lean and the lean being blended toward.
    engine::Vector3 kineticShift;
    engine::Vector3 tarShift;
    float shiftSpeed = 0;
    // The character is in cover this frame.
    bool hidden = false;
    // Starting pitch, degrees.
    float ang0 = 0;

    void Start() override;
    void LateUpdate() override;

    // A per-frame blend factor for a frame of dt seconds (see the header comment).
    static float FrameBlend(float perFrame, float dt);

    static void Describe(engine::ClassBuilder<CameraController2>& b);

private:
    void RunUpdate(Character& c);
    void HideUpdate(Character& c);
    void BlendPitch(float toward, float perFrame);
};

}  // namespace game
