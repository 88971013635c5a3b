// hushrun's run: data folder, preferences, seed, the first scene, the frame loop, the summary.
#include "app/game_app.h"

#include <cstdio>
#include <string>

#include "app/demo_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/content.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/player_prefs.h"

namespace app {

namespace {
// A headless run without --frames stops here, so it always ends.
constexpr long kDefaultHeadlessFrames = 600;
}  // namespace

int RunGame(const Options& options) {
    using namespace engine;
    std::string error;
    std::string dataDir = ResolveDataFolder(options.dataDir, error);
    if (dataDir.empty()) {
        std::fprintf(stderr, "hushrun: %s\n", error.c_str());
        return 1;
    }
    Application::persistentDataPath = dataDir;
    PlayerPrefs::SetDefaultFolder(dataDir);
    if (options.seed) Random::InitState(*options.seed);

    RegisterDemoScene();
    // Scene files by content path ("scenes/sandbox.json").
    Content::InstallSceneResolver();
    const std::string first = options.scene.empty() ? "demo" : options.scene;
    if (!SceneManager::LoadSceneNow(first, LoadSceneMode::Single, error)) {
        std::fprintf(stderr, "hushrun: cannot start in scene '%s': %s\n", first.c_str(),
                     error.c_str());
        return 1;
    }

    if (!options.headless)
        Log::Warning("hushrun", "this build has no window yet; running headless");
    Engine::headless = true;
    const long frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    long ran = 0;
    for (; ran < frames && !Application::quitRequested; ++ran) Engine::Step();

    std::printf("hushrun: ran %ld frames, scene %s, %.2f simulated seconds\n", ran,
                SceneManager::GetActiveScene().name().c_str(), Time::timeExact);
    Engine::Reset();
    PlayerPrefs::Close();
    return 0;
}

}  // namespace app
