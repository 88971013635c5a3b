// The game's icon, drawn in code: a runner in a white hood dashing past a guard's amber vision
// cone, on the game's night-blue tile. Used for the window and for the installed desktop entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// size x size RGBA pixels, rows from the top.
std::vector<uint8_t> DrawIcon(int size);
// Writes the icon as a PNG; false with the reason in error.
bool WriteIconPng(const std::string& path, int size, std::string& error);

}  // namespace app
