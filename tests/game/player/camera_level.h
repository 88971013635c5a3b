// A small level built in code for the camera suites and the controls-and-camera benchmark: a
// floor, the character with its physics body on the shared stick and speed variables, the game
// controller, and the camera rig (controller, shake pivot, main camera with the obstruction
// scanner) behind and above the character looking along +z. Layers: 8 "Ground", 9
// "GroundWithoutJumping" (cover), 10 "SeeThrough". No test framework here, so the benchmark can
// build the same level.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/flow/game_controller.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/player/obstruction_scanner.h"
#include "game/player/see_through_object.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/vector2_variable.h"

namespace camera_test {

constexpr int GROUND = 8, COVER = 9, SEE_THROUGH = 10;

struct CameraLevel {
    static constexpr float PITCH = 35;
    static constexpr engine::Vector3 RIG_START{0, 7, -9};

    // Names the layers, sets a 540 x 960 screen and makes `name` the active scene.
    static void OpenScene(const std::string& name) {
        std::array<std::string, 32> names;
        names[0] = "Default";
        names[2] = "Ignore Raycast";
        names[GROUND] = "Ground";
        names[COVER] = "GroundWithoutJumping";
        names[SEE_THROUGH] = "SeeThrough";
        engine::LayerMask::SetLayerNames(names);
        engine::Screen::SetResolution(540, 960);
        engine::SceneManager::CreateScene(name);
    }

    // The floor (centred under the start), the character, the rig and the game controller.
    void Build(engine::Vector3 floorSize = {60, 1, 200}) {
        Box("Floor", {0, -0.5f, 0}, floorSize, GROUND);
        BuildCharacter();
        BuildRig();
        gc = engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
        gc->player = character;
        gc->gameCamera = rig;
    }

    static engine::GameObject* Box(const std::string& name, engine::Vector3 center,
                                   engine::Vector3 size, int layer) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }

    // A tall see-through wall: the collider on the object with the component, two versions.
    game::SeeThroughObject* SeeThroughWall(engine::Vector3 center, engine::Vector3 size) {
        engine::GameObject* wall = Box("TallWall", center, size, SEE_THROUGH);
        auto* see = wall->AddComponent<game::SeeThroughObject>();
        engine::GameObject* shown = engine::GameObject::Create("Shown");
        shown->transform()->SetParent(wall->transform(), false);
        engine::GameObject* ghost = engine::GameObject::Create("SeeThrough");
        ghost->transform()->SetParent(wall->transform(), false);
        ghost->SetActive(false);
        see->shownObj = shown;
        see->hiddenObj = ghost;
        return see;
    }

    // Steers the character by writing the shared variables directly.
    void Steer(engine::Vector2 direction, float speedFactor) {
        stick->value = direction;
        speed->value = speedFactor;
    }

    engine::Vector3 CameraOffset() const {
        return rig->transform()->position() - character->transform()->position();
    }
    float Pitch() const {
        float x = rig->transform()->eulerAngles().x;
        return x > 180 ? x - 360 : x;
    }

    std::unique_ptr<kitbag::Vector2Variable> stick = std::make_unique<kitbag::Vector2Variable>();
    std::unique_ptr<kitbag::FloatVariable> speed = std::make_unique<kitbag::FloatVariable>();
    game::Character* character = nullptr;
    game::CameraController2* rig = nullptr;
    game::ObstructionScanner* scanner = nullptr;
    game::GameController* gc = nullptr;

private:
    void BuildCharacter() {
        engine::GameObject* go = engine::GameObject::Create("Character");
        go->transform()->SetPosition({0, 0.05f, 0});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        character = go->AddComponent<game::Character>();
        character->inputMovement.useMode = kitbag::VariableReference::UseMode::useVariable;
        character->inputMovement.variable = stick.get();
        character->speedK.useMode = kitbag::VariableReference::UseMode::useVariable;
        character->speedK.variable = speed.get();
        character->groundMask.value = (1 << GROUND) | (1 << COVER);
        character->baseForwardSpeed = 6;
        character->jumpHeight = 1;
        character->jumpTime = 0.6f;
        character->jumpPredictionTime = 0.15f;
        character->wallJumpPredictionTime = 0.3f;
        character->wallFeel = 0.8f;
        character->wallSlideSpeed = 3;

        // The ragdoll root waits inactive under the character until a death.
        engine::GameObject* root = engine::GameObject::Create("RagdollRoot");
        root->transform()->SetParent(go->transform(), false);
        root->transform()->SetLocalPosition({0, 1, 0});
        root->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        character->rootBone = root->AddComponent<engine::Rigidbody>();
        root->SetActive(false);
    }

    void BuildRig() {
        engine::GameObject* r = engine::GameObject::Create("CameraRig");
        r->transform()->SetPosition(RIG_START);
        r->transform()->SetEulerAngles({PITCH, 0, 0});
        rig = r->AddComponent<game::CameraController2>();
        rig->target = character->transform();
        rig->player = character;
        rig->speedK.useMode = kitbag::VariableReference::UseMode::useVariable;
        rig->speedK.variable = speed.get();
        rig->maxShift = 2;
        rig->movementShiftSpeed = 0.1f;
        rig->wallShiftSpeed = 0.1f;
        engine::GameObject* pivot = engine::GameObject::Create("ShakePivot");
        pivot->transform()->SetParent(r->transform(), false);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetParent(pivot->transform(), false);
        cam->AddComponent<engine::Camera>();
        scanner = cam->AddComponent<game::ObstructionScanner>();
        scanner->obstructionMask.value = 1 << SEE_THROUGH;
    }
};

}  // namespace camera_test
