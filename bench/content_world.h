// The shipped content on a fresh engine, for the benchmarks that play real scenes: a temporary
// preferences folder, quiet logging, the screen size, the content loaded and the engine wired as
// the game wires it. Undone on destruction, the store closed before its folder goes.
#pragma once

#include <vector>

#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/prefs/player_prefs.h"
#include "temp_folder.h"

namespace bench_support {

struct ContentWorld {
    ContentWorld(int width, int height) {
        engine::Engine::Reset();
        engine::Log::SetQuiet(true);
        engine::PlayerPrefs::Open(folder.path);
        engine::Screen::SetResolution(width, height);
        std::vector<engine::ContentError> errors;
        engine::Content::Initialize(errors);
        app::WireEngine();
    }
    ~ContentWorld() {
        engine::Engine::Reset();
        engine::PlayerPrefs::Close();
        engine::Log::SetQuiet(false);
    }
    ContentWorld(const ContentWorld&) = delete;
    ContentWorld& operator=(const ContentWorld&) = delete;

    TempFolder folder;  // made before the constructor's body runs
};

}  // namespace bench_support
