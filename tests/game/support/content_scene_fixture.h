// Shared by the suites that play a shipped scene: the real content, the scene loaded on a fresh
// engine and preferences folder at phone size, its runner found, and input, replay and the scene
// resolver put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_replay.h"
#include "game/player/character.h"
#include "kitbag/support/kitbag_fixture.h"

namespace game_test {

class ContentSceneTest : public kitbag_test::KitbagTest {
protected:
    // Loads the content and the scene at 540 x 960 and finds its runner. Call it through
    // ASSERT_NO_FATAL_FAILURE: a failure here stops the test.
    void LoadContentScene(const std::string& path) {
        engine::Screen::SetResolution(540, 960);
        std::vector<engine::ContentError> errors;
        ASSERT_TRUE(engine::Content::Initialize(errors));
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(path, engine::LoadSceneMode::Single, error))
            << error;
        runner = engine::FindObjectOfType<game::Character>();
        ASSERT_NE(runner, nullptr) << path << " has no runner";
    }
    void TearDown() override {
        engine::InputReplay::Stop();
        engine::Input::multiTouchEnabled = true;
        engine::SceneManager::SetSceneResolver({});
        KitbagTest::TearDown();
    }

    game::Character* runner = nullptr;
};

}  // namespace game_test
