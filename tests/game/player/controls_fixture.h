// Shared by the control suites: a fresh engine with a 540 x 960 main camera (so a touch unit, a
// screen width, is 540 pixels on both axes), the shared stick, pull and speed variables, and
// helpers that queue touches and keys through the engine's input queue and step frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/vector2_variable.h"
#include "support/engine_fixture.h"

namespace controls_test {

using engine::InputEvent;
using engine::Vector2;
using T = InputEvent::Type;

// Pixels per touch unit with the fixture's screen.
constexpr float UNIT = 540.0f;

class ControlsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(540, 960);
        engine::SceneManager::CreateScene("controls");
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        stick = std::make_unique<kitbag::Vector2Variable>();
        magnetic = std::make_unique<kitbag::Vector2Variable>();
        speed = std::make_unique<kitbag::FloatVariable>();
    }

    static void Touch(T type, Vector2 p, int id = 0) {
        engine::Input::QueueEvent(InputEvent::Touch(type, id, p));
    }
    static void Mouse(T type, Vector2 p) {
        engine::Input::QueueEvent(InputEvent::Mouse(type, 0, p));
    }
    static void Key(T type, engine::KeyCode code) {
        engine::Input::QueueEvent(InputEvent::Key(type, code));
    }
    static void Frames(int n) { engine::Engine::Run(n); }

    std::unique_ptr<kitbag::Vector2Variable> stick, magnetic;
    std::unique_ptr<kitbag::FloatVariable> speed;
};

}  // namespace controls_test
