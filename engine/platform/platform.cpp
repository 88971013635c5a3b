// The SDL2 window, event pump, pacing and the system opener.
#include "engine/platform/platform.h"

#include <SDL2/SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Keeps one SDL window and its GL context in file-level state that the Platform functions share.
// Opening creates the window first and then attaches the renderer to its context; closing undoes
// this in reverse. A hidden window serves offscreen rendering, and the hidden flag makes swaps,
// icons and fullscreen changes skip it. RunLoop drives each frame through PumpEvents, Engine::Step
// and Present, and a quit noticed while pumping ends the loop.
SDL_Window* window = nullptr;
SDL_GLContext glContext = nullptr;
bool hidden = false;
bool sdlStarted = false;
bool quit = false;
std::chrono::steady_clock::time_point lastPresent;

// Reads the drawable size in pixels, which on a high-DPI display can exceed the window size. A
// zero size keeps the last resolution.
void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w > 0 && h > 0) Screen::SetResolution(w, h);
}

// Shared by the visible and hidden paths. On failure window and glContext are both null again, but
// SDL stays started, so a retry skips SDL_Init and Close still shuts it down.
bool CreateSdlWindow(const WindowConfig& config, bool hide, std::string& error) {
    if (!sdlStarted) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        sdlStarted = true;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hide) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable && !hide) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen && !hide) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              config.width, config.height, flags);
    if (!window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        error = std::string("GL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window, glContext);
    hidden = hide;
    return true;
}

void DestroySdlWindow() {
    // The context goes before the window it was created for; clearing both pointers lets a later
    // open start afresh.
    if (glContext) SDL_GL_DeleteContext(glContext);
    if (window) SDL_DestroyWindow(window);
    glContext = nullptr;
    window = nullptr;
}
}  // namespace

bool Platform::OpenWindow(const WindowConfig& config, std::string& error) {
    if (window || RenderSystem::hasContext()) {
        error = "a window or render context is already open";
        return false;
    }
    if (!CreateSdlWindow(config, false, error)) return false;
    // A missing vsync is not an error: Present can still hold the rate with its own clock.
    if (config.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info("Platform", "vsync not available; pacing by the clock");
    UpdateScreenSize();
    // On failure the window is destroyed, or the check at the top would refuse the next attempt.
    if (!RenderSystem::AttachCurrentContext(false, error)) {
        DestroySdlWindow();
        return false;
    }
    Application::urlOpener = [](const std::string& address) {
        if (!OpenWithSystem(address)) Log::Warning("Application", "cannot open " + address);
    };
    // Clears a quit left from an earlier window, which would otherwise end the new loop at once.
    quit = false;
    lastPresent = std::chrono::steady_clock::now();
    return true;
}

void Platform::SetWindowIcon(const unsigned char* rgba, int size) {
    if (!window || hidden || !rgba || size <= 0) return;
    // The surface borrows the caller's pixels instead of copying them, so freeing it leaves them
    // alone. A row is size * 4 bytes: 256 for a 64-pixel icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(rgba), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

bool Platform::OpenOffscreen(std::string& error) {
    // Any existing context will do, including that of an open window.
    if (RenderSystem::hasContext()) return true;
    std::string eglError;
    if (RenderSystem::CreateOffscreenContext(eglError)) return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        error = eglError + "; no DISPLAY for a hidden window either";
        return false;
    }
    WindowConfig config;
    config.width = Screen::width;
    config.height = Screen::height;
    std::string sdlError;
    if (!CreateSdlWindow(config, true, sdlError)) {
        error = eglError + "; hidden window: " + sdlError;
        return false;
    }
    if (!RenderSystem::AttachCurrentContext(true, sdlError)) {
        DestroySdlWindow();
        error = eglError + "; hidden window: " + sdlError;
        return false;
    }
    return true;
}

void Platform::Close() {
    // The renderer shuts down first, while the GL context still exists.
    RenderSystem::Shutdown();
    DestroySdlWindow();
    Application::urlOpener = nullptr;
    if (sdlStarted) {
        SDL_Quit();
        sdlStarted = false;
    }
}

bool Platform::hasWindow() {
    return window != nullptr && !hidden;
}

bool Platform::isFullscreen() {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Platform::SetFullscreen(bool on) {
    if (!window || hidden) return;
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Updates the resolution at once instead of waiting for the resize event.
    UpdateScreenSize();
}

bool Platform::PumpEvents() {
    // With an EGL context SDL was never started, so there is no event queue to poll.
    if (!sdlStarted) return !quit;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateScreenSize();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Application::isFocused = false;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Application::isFocused = true;
                break;
            case SDL_KEYDOWN:
                // Without this, holding F11 would keep flipping the mode. The break leaves only
                // the switch, so eventHook still receives the repeat.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                    SetFullscreen(!isFullscreen());
                else if (e.key.keysym.sym == SDLK_F1)
                    Renderer::debugDrawing = !Renderer::debugDrawing;
                break;
            default:
                break;
        }
        // Runs after the handling above, so the hook sees the new screen size and focus.
        if (eventHook) eventHook(&e);
    }
    if (Application::quitRequested) quit = true;
    return !quit;
}

void Platform::Present() {
    if (window && !hidden) SDL_GL_SwapWindow(window);
    if (Application::targetFrameRate > 0) {
        auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / Application::targetFrameRate));
        // Counts from the previous deadline, not from now, so small delays don't add up. At 50 fps
        // a frame is 20 ms: with lastPresent at 0 and now at 12, it sleeps until 20. After a stall
        // to 100, lastPresent becomes 80, making the next frame due at 100.
        auto next = lastPresent + frame;
        auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        // Do not try to catch up after a long stall.
        lastPresent = std::max(next, now - frame);
    } else {
        lastPresent = std::chrono::steady_clock::now();
    }
}

long Platform::RunLoop(long frames) {
    long count = 0;
    auto last = std::chrono::steady_clock::now();
    // The frame count is tested first, so a limit of 0 returns without pumping events.
    while ((frames < 0 || count < frames) && PumpEvents()) {
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        Engine::Step(real);
        Present();
        ++count;
    }
    return count;
}

bool Platform::OpenWithSystem(const std::string& address) {
    // Fork twice so the opener is adopted by init and never left a zombie; exec directly with
    // the address as its own argument, so nothing in it is read by a shell.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()),
                            nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        // Reports only whether the second fork worked. _exit skips the exit handlers and stdio
        // buffers inherited from the game.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Reaps the first child, which exits right after forking, so the wait is brief and doesn't
    // last as long as the opener.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
