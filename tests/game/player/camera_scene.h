// The camera suites' fixture: a fresh engine with the small level of camera_level.h built in a
// scene of its own.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "game/player/camera_level.h"
#include "support/engine_fixture.h"

namespace camera_test {

using engine::GameObject;
using engine::Vector3;

class CameraScene : public testing_support::EngineTest, protected CameraLevel {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenScene("camera");
        Build();
    }
    void TearDown() override {
        engine::Input::multiTouchEnabled = true;
        EngineTest::TearDown();
        engine::LayerMask::ResetLayerNames();
    }

    static void Seconds(float s) { engine::Engine::Run(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace camera_test
