// The screenshot run behind `hushrun --frames N --screenshot out.png`.
#pragma once

#include <functional>
#include <string>

namespace app {

struct ScreenshotOptions {
    long frames = 1;  // frames to run; the last one is drawn and written
    std::string path;
    int width = 540, height = 960;
    // Runs after every frame (an autoplay feeds its level input here); false stops the run, with
    // the reason in the error it was handed.
    std::function<bool()> afterFrame;
};

// Opens an offscreen render context, runs `frames` frames of the current scene (drawing only the
// last), writes the PNG and closes the context. Returns 0, or 1 with the reason in error.
int RunScreenshot(const ScreenshotOptions& options, std::string& error);

}  // namespace app
