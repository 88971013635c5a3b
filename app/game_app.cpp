// hushrun's run: data folder, logging, seed, content, the publisher SDK, the first scene, then a
// window, a headless run or a screenshot, and the closing summary.
#include "app/game_app.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/engine_wiring.h"
#include "app/icon.h"
#include "app/screenshot.h"
#include "app/validate.h"
#include "engine/audio/audio.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_replay.h"
#include "engine/platform/platform.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/feedback/game_sound.h"
#include "game/feedback/haptics.h"
#include "game/flow/level_route.h"
#include "game/services/kit_wrapper.h"
#include "kitbag/utils/d_log.h"

namespace app {

namespace {

// A headless run without --frames stops here, so it always ends.
constexpr long kDefaultHeadlessFrames = 600;
// An autoplay run ends at its level's finish; this bounds one that never finishes.
constexpr long kDefaultAutoplayFrames = 60L * 150;
// Autoplay without --seed: replays are recorded and checked with this seed.
constexpr unsigned kAutoplaySeed = 1;

int Fail(const std::string& message) {
    std::fprintf(stderr, "hushrun: %s\n", message.c_str());
    return 1;
}

// --log-level: the engine log's threshold and the framework's diagnostic mode together.
void ApplyLogLevel(const std::string& level) {
    using engine::Log;
    using engine::LogLevel;
    using kitbag::DLog;
    if (level == "Verbose") {
        Log::SetMinimumLevel(LogLevel::Info);
        DLog::SetDiagnostic(DLog::Level::Verbose);
    } else if (level == "Info") {
        Log::SetMinimumLevel(LogLevel::Info);
        DLog::SetDiagnostic(DLog::Level::Normal);
    } else if (level == "Warning") {
        Log::SetMinimumLevel(LogLevel::Warning);
        DLog::SetDiagnostic(DLog::Level::Critical);
    } else if (level == "Error") {
        Log::SetMinimumLevel(LogLevel::Error);
        DLog::SetDiagnostic(DLog::Level::Critical);
    }
}

std::string FirstScene(const Options& options) {
    if (!options.scene.empty()) return options.scene;
    const auto& list = engine::SceneManager::BuildList();
    return list.empty() ? "" : list.front().path;
}

void PrintSummary(long frames) {
    std::printf("hushrun: ran %ld frames, scene %s, %.2f simulated seconds\n", frames,
                engine::SceneManager::GetActiveScene().name().c_str(), engine::Time::timeExact);
}

// The run itself; RunGame tears down after it whichever way it ends.
int RunUntilDone(const Options& options) {
    using namespace engine;
    std::string error;
    if (!options.logLevel.empty()) ApplyLogLevel(options.logLevel);
    std::string dataDir = ResolveDataFolder(options.dataDir, error);
    if (dataDir.empty()) return Fail(error);
    Application::persistentDataPath = dataDir;
    PlayerPrefs::SetDefaultFolder(dataDir);
    if (!options.prefsJournal.empty() && !PlayerPrefs::SetJournal(options.prefsJournal, error))
        return Fail(error);
    // --level: the run starts at that level, as if it had been reached.
    if (options.level) {
        PlayerPrefs::SetInt("LevelN_intPrefs", *options.level);
        PlayerPrefs::Save();
    }
    if (options.seed)
        Random::InitState(*options.seed);
    else if (options.autoplay)
        Random::InitState(kAutoplaySeed);
    Screen::SetResolution(options.width, options.height);

    Content::SetRoot(options.contentDir.empty() ? DefaultContentDir() : options.contentDir);
    std::vector<ContentError> errors;
    if (!Content::Initialize(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return Fail("the project settings did not load (see above)");
    }
    WireEngine();
    // Debug lines are a developer's view: a player starts without them (F1 shows them).
    Renderer::debugDrawing = false;

    std::optional<InputTimeline> timeline;
    if (!options.replayFile.empty()) {
        timeline = InputTimeline::Load(options.replayFile, error);
        if (!timeline) return Fail(error);
    }
    std::optional<AutoplayWatch> watch;
    game::LevelRoute::autopilot = false;
    if (options.autoplay) {
        AutoplayPlan plan;
        const int level =
            options.level ? *options.level : PlayerPrefs::GetInt("LevelN_intPrefs", 0);
        if (!PlanAutoplay(options, level, plan, error)) return Fail(error);
        if (plan.useRoute) {
            game::LevelRoute::autopilot = true;
        } else {
            timeline = InputTimeline::Load(Content::FullPath(plan.replayPath), error);
            if (!timeline) return Fail(error);
        }
        watch.emplace(plan);
    }

    // The game's own sound effects and rumble listen from the first scene on.
    game::GameSound::Start();
    game::Haptics::Start();

    // The SDK starts before the first scene, as the start scene waits for it.
    game::InitializePublisherSdk(dataDir);
    const std::string first = FirstScene(options);
    if (first.empty()) return Fail("the build list in project.json is empty");
    if (!SceneManager::LoadSceneNow(first, LoadSceneMode::Single, error))
        return Fail("cannot start in scene '" + first + "': " + error);
    // An autoplay's replay and recording count frames from the level's own start, so a change
    // to what comes before it (the start scene, the SDK's start-up) leaves every replay valid.
    std::optional<InputTimeline> levelTimeline;
    if (watch) levelTimeline.swap(timeline);
    if (timeline) InputReplay::Start(std::move(*timeline));
    bool levelInputStarted = false;
    auto startLevelInput = [&]() -> bool {
        if (levelInputStarted || !watch || !watch->InLevel()) return true;
        levelInputStarted = true;
        if (levelTimeline) InputReplay::Start(std::move(*levelTimeline));
        return options.recordFile.empty() || InputRecorder::Start(options.recordFile, error);
    };

    int status = 0;
    long ran = 0;
    if (!options.screenshotFile.empty()) {
        ScreenshotOptions shot{
            options.frames, options.screenshotFile, options.width, options.height, {}};
        // An autoplay plays up to the frame asked for, as it does headless; once the level is
        // over the frames run on, so the result screen can be shot.
        bool finished = false;
        shot.afterFrame = [&]() {
            if (watch && !finished) finished = watch->AfterFrame();
            return finished || startLevelInput();
        };
        status = RunScreenshot(shot, error);
        if (status != 0) return Fail(error);
        ran = options.frames;
    } else if (options.headless) {
        const long frames = options.frames >= 0 ? options.frames
                            : watch             ? kDefaultAutoplayFrames
                                                : kDefaultHeadlessFrames;
        if (!watch && !options.recordFile.empty() &&
            !InputRecorder::Start(options.recordFile, error))
            return Fail(error);
        for (; ran < frames && !Application::quitRequested; ++ran) {
            if (options.beforeFrame) options.beforeFrame(ran);
            Engine::Step();
            if (watch && watch->AfterFrame()) {
                ++ran;
                break;
            }
            if (!startLevelInput()) return Fail(error);
        }
        InputRecorder::Stop();
    } else if (watch) {
        // A level playing itself in a window steps the same simulated clock as headless, so a
        // replay plays exactly as CI checks it.
        WindowConfig config;
        config.width = options.width;
        config.height = options.height;
        if (!Platform::OpenWindow(config, error))
            return Fail("cannot open a window (" + error + "); use --headless to run without one");
        Audio::OpenDevice();
        if (Application::targetFrameRate <= 0) Application::targetFrameRate = 60;
        const long frames = options.frames >= 0 ? options.frames : kDefaultAutoplayFrames;
        while (ran < frames && Platform::PumpEvents()) {
            Engine::Step();
            Platform::Present();
            ++ran;
            if (watch->AfterFrame()) break;
            if (!startLevelInput()) {
                Audio::CloseDevice();
                Platform::Close();
                return Fail(error);
            }
        }
        InputRecorder::Stop();
        Audio::CloseDevice();
        Platform::Close();
    } else {
        WindowConfig config;
        config.width = options.width;
        config.height = options.height;
        config.fullscreen = options.fullscreen;
        if (!Platform::OpenWindow(config, error))
            return Fail("cannot open a window (" + error + "); use --headless to run without one");
        constexpr int ICON_SIZE = 64;
        const std::vector<uint8_t> icon = DrawIcon(ICON_SIZE);
        Platform::SetWindowIcon(icon.data(), ICON_SIZE);
        Gamepad::OpenDevices();
        if (!options.recordFile.empty() && !InputRecorder::Start(options.recordFile, error)) {
            Platform::Close();
            return Fail(error);
        }
        Audio::OpenDevice();
        ran = Platform::RunLoop(options.frames);
        InputRecorder::Stop();
        Audio::CloseDevice();
        Platform::Close();
    }

    if (game::GameSound::running() && game::GameSound::PlayedTotal() > 0) {
        std::string heard;
        for (int i = 0; i < game::kSfxCount; ++i) {
            const auto sfx = static_cast<game::Sfx>(i);
            if (const int n = game::GameSound::PlayedCount(sfx))
                heard += " " + std::string(game::SfxName(sfx)) + "=" + std::to_string(n);
        }
        Log::Info("Sound",
                  std::to_string(game::GameSound::PlayedTotal()) + " effects played:" + heard);
    }
    PrintSummary(ran);
    if (watch) std::printf("%s\n", watch->Summary().c_str());
    return status;
}

}  // namespace

int RunGame(const Options& options) {
    const int status = RunUntilDone(options);
    // Failed starts too: scenes, prefab templates and assets are freed and the store closed.
    engine::Engine::Reset();
    engine::PlayerPrefs::Close();
    std::string ignored;
    engine::PlayerPrefs::SetJournal("", ignored);
    return status;
}

}  // namespace app
