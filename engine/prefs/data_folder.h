// Where the game keeps its files: preferences, the event log, remote configuration.
#pragma once

#include <string>

namespace engine {

// Picks the data folder and creates it (with its parents). Order: dataDirFlag when non-empty,
// else $XDG_DATA_HOME/hushrun when that is set and absolute, else $HOME/.local/share/hushrun.
// Returns "" and sets error ("cannot create data folder '<path>': <reason>") on failure.
std::string ResolveDataFolder(const std::string& dataDirFlag, std::string& error);

}  // namespace engine
