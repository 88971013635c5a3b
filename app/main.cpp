// hushrun: the game executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game_app.h"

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
    return app::RunGame(*options);
}
