// A level played from the start scene as a player's game runs it (debug lines off, seed 1, a
// fresh preferences folder at 540x960), its input timeline started at the level's own first frame
// as hushrun --autoplay plays it. After each Engine::Step the caller asks what that frame was: a
// steady frame is one of play, after the level's scene is up and play has started, not within
// `settleFrames` of a scene load (the first frames fill pools and caches; a death's reload counts
// as a load), before the level is finished. Shared by the steady-frame allocation test and
// bench_levels.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input_replay.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/flow/game_controller.h"
#include "game/services/kit_wrapper.h"
#include "game/services/sdk/publisher_sdk.h"

namespace testing_support {

class LevelPlay {
public:
    enum class Frame { Settling, Waiting, Steady, Finished };

    LevelPlay(const std::string& folder, int level, engine::InputTimeline timeline,
              int settleFrames = 60)
        : level_(level), timeline_(std::move(timeline)), settleFrames_(settleFrames) {
        using namespace engine;
        Engine::Reset();
        Log::SetQuiet(true);
        PlayerPrefs::Open(folder);
        Screen::SetResolution(540, 960);
        debugDrawing_ = Renderer::debugDrawing;
        Renderer::debugDrawing = false;
        Random::InitState(1);
        std::vector<ContentError> errors;
        Content::Initialize(errors);
        app::WireEngine();
        PlayerPrefs::SetInt("LevelN_intPrefs", level);
        game::InitializePublisherSdk(folder);
        SceneManager::LoadSceneNow("start", LoadSceneMode::Single, error_);
    }

    ~LevelPlay() {
        using namespace engine;
        InputReplay::Stop();
        game::PublisherSdk::Shutdown();
        Engine::Reset();
        PlayerPrefs::Close();
        Log::SetQuiet(false);
        Renderer::debugDrawing = debugDrawing_;
    }

    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    // Loading the start scene's error, empty when it loaded.
    const std::string& error() const { return error_; }

    // What the frame just stepped was. Reads a preference once the level has settled, so call it
    // outside any allocation count.
    Frame After() {
        game::GameController* gc = game::GameController::instance().Get();
        if (gc != controller_) {  // a load of the level: a new controller
            controller_ = gc;
            sinceLoad_ = 0;
            if (gc && !replayStarted_) {
                replayStarted_ = true;
                engine::InputReplay::Start(std::move(timeline_));
            }
            return Frame::Settling;
        }
        if (++sinceLoad_ < settleFrames_) return Frame::Settling;
        if (engine::PlayerPrefs::GetInt("LevelN_intPrefs", level_) != level_)
            return Frame::Finished;
        if (!gc || !gc->gameStarted) return Frame::Waiting;
        return Frame::Steady;
    }

private:
    int level_;
    engine::InputTimeline timeline_;
    int settleFrames_;
    bool debugDrawing_ = false;
    std::string error_;
    bool replayStarted_ = false;
    const game::GameController* controller_ = nullptr;
    int sinceLoad_ = 0;
};

}  // namespace testing_support
