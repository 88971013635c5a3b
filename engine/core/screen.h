// The screen (or headless view) size in pixels and its density; written by the platform layer.
#pragma once

namespace engine {

struct Screen {
    static inline int width = 540, height = 960;
    static inline float dpi = 160;
};

}  // namespace engine
