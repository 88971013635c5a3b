// A small built-in scene of spinning and bobbing objects, used until content provides the game.
#pragma once

namespace app {

// Registers the "demo" scene with the scene manager (idempotent).
void RegisterDemoScene();

}  // namespace app
