// Connects the engine's folders that do not know each other: input feeds canvas pointers, the
// renderer measures canvas text and draws canvases, the window's events reach input.
#pragma once

#include <array>

#include "engine/core/rect.h"
#include "engine/core/vector2.h"

namespace app {

// A canvas quad's corner uvs (0..1 across its sprite) mapped into the sprite's atlas rect, corner
// by corner, so a filled image's triangles keep their own texture coordinates.
std::array<engine::Vector2, 4> SpriteAtlasUvs(const std::array<engine::Vector2, 4>& spriteUvs,
                                              const engine::Rect& atlasRect);

// Installs every connection; calling it again re-installs them. Call before the first frame.
void WireEngine();

}  // namespace app
