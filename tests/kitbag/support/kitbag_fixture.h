// Shared by the framework suites: a fresh engine, a fresh preferences folder, two scenes built in
// code, and a capture of what DLog's diagnostic mode writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "kitbag/utils/d_log.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace kitbag_test {

class KitbagTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.string()));
        InstallScenes();
    }
    // The two scenes built in code; again after a reset inside a test, which forgets them.
    static void InstallScenes() {
        engine::SceneManager::SetBuildList({{"a", "scenes/a.json"}, {"b", "scenes/b.json"}});
        for (const char* path : {"scenes/a.json", "scenes/b.json"})
            engine::SceneManager::RegisterSceneFactory(path, [](engine::Scene) {});
    }
    void TearDown() override {
        kitbag::DLog::SetDiagnostic(kitbag::DLog::Level::None);
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    // Loads a scene and runs the frame that performs the load.
    static void Enter(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        engine::Engine::Step();
    }

    testing_support::TempFolder temp_{"kitbag"};
    // Each test's preferences folder, removed after the test.
    const std::filesystem::path folder{temp_.path};
};

}  // namespace kitbag_test
