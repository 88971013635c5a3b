// Shared by the level flow suites: the real content, a fresh data folder with the offline SDK
// writing its events there, level scenes loaded through the build list, and readers for the
// events file and the stored preferences.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/character.h"
#include "game/services/kit_wrapper.h"
#include "game/services/sdk/publisher_sdk.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace flow_test {

// The first T in the loaded scenes, inactive objects included.
template <class T>
T* FindIncludingInactive() {
    for (engine::SceneData* s : engine::SceneManager::LoadedScenes())
        for (engine::GameObject* root : s->roots)
            if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

class LevelSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::vector<engine::ContentError> errors;
        ASSERT_TRUE(engine::Content::Initialize(errors));
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
        engine::ProjectSettings::Current().app["sdkInitDelay"] = "0";
        game::InitializePublisherSdk(dir);
        for (int i = 0; i < 3 && !game::PublisherSdk::isInitialized(); ++i) engine::Engine::Step();
        ASSERT_TRUE(game::PublisherSdk::isInitialized());
    }
    void TearDown() override {
        game::PublisherSdk::Shutdown();
        engine::Engine::Reset();
        engine::PlayerPrefs::Close();
        EngineTest::TearDown();
    }

    // Loads a level scene now, as the level loader would enter it when withMenu.
    void Enter(const std::string& scene, int levelN, bool withMenu = true) {
        engine::PlayerPrefs::SetInt("LevelN_intPrefs", levelN);
        engine::PlayerPrefs::SetInt("HasMenu_boolPrefs", withMenu ? 1 : 0);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene, engine::LoadSceneMode::Single, error))
            << error;
        engine::Engine::Step();
    }
    static void RunFor(float seconds) {
        const double until = engine::Time::time + seconds;
        for (int guard = 0; engine::Time::time < until && guard < 100000; ++guard)
            engine::Engine::Step();
    }
    static void RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) engine::Engine::Step();
    }

    static game::Character* Runner() {
        game::GameController* gc = game::GameController::instance().Get();
        return gc ? gc->player.Get() : nullptr;
    }
    // The runner's body enters a trigger point (as the physics step would report it).
    template <class Point>
    static void EnterWithRunner(Point* point) {
        game::Character* c = Runner();
        ASSERT_NE(c, nullptr);
        point->OnTriggerEnter(c->gameObject()->template GetComponent<engine::Collider>());
    }

    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir + "/events.jsonl");
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The events named `name`, in order.
    std::vector<nlohmann::json> EventsNamed(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : Events())
            if (e.value("event", "") == name) out.push_back(e);
        return out;
    }

    testing_support::TempFolder temp_{"flow"};
    const std::string dir{temp_.path};
};

}  // namespace flow_test
