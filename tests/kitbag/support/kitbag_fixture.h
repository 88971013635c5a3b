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

namespace kitbag_test {

class KitbagTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        char pattern[] = "/tmp/hushrun-kitbag-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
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
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Loads a scene and runs the frame that performs the load.
    static void Enter(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        engine::Engine::Step();
    }

    std::filesystem::path folder;
};

}  // namespace kitbag_test
