// hushrun: the game executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/cli.h"
#include "app/game_app.h"
#include "app/icon.h"
#include "app/validate.h"
#include "engine/core/content_schema.h"
#include "engine/core/engine.h"
#include "game/feedback/sfx_synth.h"

// Parses the command line and runs at most one job, picked by the first option that matches, so
// help wins over everything else and the levels report over validation. The writing, schema,
// report and validation jobs return before the game starts; with none asked for, the run's own
// status becomes the exit status. Bad arguments exit with 2, and a failed write or content errors
// with 1.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseArguments(args, error);
    if (!options) {
        std::fprintf(stderr, "hushrun: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (!options->writeSoundsDir.empty()) {
        std::string error;
        if (!game::SfxSynth::WriteAll(options->writeSoundsDir, error)) {
            std::fprintf(stderr, "hushrun: %s\n", error.c_str());
            return 1;
        }
        std::printf("hushrun: wrote the sound effects to %s\n", options->writeSoundsDir.c_str());
        return 0;
    }
    if (!options->writeIconFile.empty()) {
        std::string error;
        if (!app::WriteIconPng(options->writeIconFile, options->iconSize, error)) {
            std::fprintf(stderr, "hushrun: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (options->schema) {
        std::puts(engine::ContentSchema().c_str());
        return 0;
    }
    if (options->levels) {
        const int status = app::RunLevelsReport(*options);
        engine::Engine::Reset();
        return status;
    }
    if (options->validate) {
        std::string dir =
            options->contentDir.empty() ? app::DefaultContentDir() : options->contentDir;
        auto errors = app::ValidateContent(dir);
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        // The count goes to stdout even when it is zero, while the errors themselves go to stderr,
        // so a script can separate them.
        std::printf("hushrun: %zu content error(s) in %s\n", errors.size(), dir.c_str());
        // The prefab templates and assets it loaded are ours to free.
        engine::Engine::Reset();
        // The count isn't returned itself: POSIX keeps only the low eight bits of an exit status,
        // so 256 errors would read as success.
        return errors.empty() ? 0 : 1;
    }
    return app::RunGame(*options);
}
