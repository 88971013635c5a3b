// Connects the engine's folders that do not know each other: input feeds canvas pointers, the
// renderer measures canvas text and draws canvases, the window's events reach input.
#pragma once

namespace app {

// Installs every connection; calling it again re-installs them. Call before the first frame.
void WireEngine();

}  // namespace app
