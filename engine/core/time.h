// Frame time: read by everyone, written only by the frame loop (timeScale and the settings may be
// set by game code).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    // Seconds of scaled time since the run began (advances by deltaTime each frame).
    static inline float time = 0;
    static inline float unscaledTime = 0;
    // The frame's scaled step; inside fixed updates it reads fixedDeltaTime.
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline float fixedUnscaledTime = 0;
    static inline float timeScale = 1;
    static inline int frameCount = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float timeSinceLevelLoad = 0;
    // The largest unscaled step a frame may take (1/3 s); longer stalls are cut to it.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    // True while fixed updates and the physics step run.
    static inline bool inFixedTimeStep = false;

    // Exact clocks behind the float values (the float ones lose precision in long runs).
    static inline double timeExact = 0;
    static inline double unscaledTimeExact = 0;
    static inline double realtimeExact = 0;
};

}  // namespace engine
