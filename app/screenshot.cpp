// Screenshot runs: N headless frames, the last one rendered offscreen to a PNG.
#include "app/screenshot.h"

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/core/screen.h"

namespace app {

int RunScreenshot(const ScreenshotOptions& options, std::string& error) {
    if (options.path.empty()) {
        error = "--screenshot needs a file name";
        return 1;
    }
    engine::Screen::SetResolution(options.width, options.height);
    if (!engine::Platform::OpenOffscreen(error)) {
        // The platform's reason is already in error, so the prefix is put in front of it.
        error = "cannot render a screenshot: " + error;
        return 1;
    }
    // A zero or negative count becomes 1, so there is always a drawn frame to write.
    long frames = options.frames > 0 ? options.frames : 1;
    engine::RenderSystem::drawing = false;
    // Runs all frames but the last: for 5 it steps 4 undrawn, for 1 none.
    for (long i = 0; i + 1 < frames; ++i) {
        engine::Engine::Step();
        if (options.afterFrame && !options.afterFrame()) {
            engine::Platform::Close();
            return 1;
        }
    }
    engine::RenderSystem::drawing = true;
    engine::Engine::Step();
    std::string writeError;
    bool ok = engine::RenderSystem::WritePNG(options.path, writeError);
    // Closes only after the PNG is written, since the rendered image belongs to the context, but
    // before checking the result, so a failed write closes it too.
    engine::Platform::Close();
    if (!ok) {
        error = "screenshot " + options.path + ": " + writeError;
        return 1;
    }
    return 0;
}

}  // namespace app
