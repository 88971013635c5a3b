// The screen the game draws to: its size in pixels (the window's drawable size, or the size a
// headless run is configured with), so cameras and canvases can convert coordinates headless.
#pragma once

namespace engine {

struct Screen {
    // Pixels; origin at the bottom-left. The platform layer updates them when the window resizes.
    static inline int width = 540;
    static inline int height = 960;
    // Dots per inch as the platform reports it (96 when unknown).
    static inline float dpi = 96.0f;
    static void SetResolution(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
};

}  // namespace engine
