// The screen the game draws to: its size in pixels and density. The window owner keeps these in
// step with the drawable; headless runs use the configured size (540 x 960 unless told otherwise).
#pragma once

namespace engine {

struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    // Dots per inch of the display (a phone-like 160 when unknown).
    static inline float dpi = 160.0f;
    static void SetResolution(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
};

}  // namespace engine
