// The game's run: set-up from the command line, the frame loop, and the closing summary.
#pragma once

#include "app/cli.h"

namespace app {

// Runs the game as the options say; returns the process exit status.
int RunGame(const Options& options);

}  // namespace app
