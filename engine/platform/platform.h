// Platform: the SDL2 window with its GL 3.3 core context, the event pump, frame pacing, the
// system URL opener, and offscreen contexts for headless screenshots. SDL types stay inside.
//
// A windowed run:   Platform::OpenWindow(config, error); Platform::RunLoop();  Platform::Close();
// A screenshot run: Platform::OpenOffscreen(error); Engine::Step() ...; Renderer::RenderToPNG(p).
// Keys handled here: F11 or Alt+Enter toggle fullscreen, F1 toggles debug-line drawing. Every
// SDL event (those included) is also passed to eventHook, where the input module reads them.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct WindowConfig {
    int width = 540;  // portrait by default
    int height = 960;
    std::string title = "Hushrun";
    bool resizable = true;
    bool fullscreen = false;
    // Waits for the display's refresh on swap, where the driver allows it.
    bool vsync = true;
};

class Platform {
public:
    // Opens the window, makes its GL context current, attaches the renderer and installs the
    // system URL opener. False with the reason in error (no display, no GL 3.3).
    static bool OpenWindow(const WindowConfig& config, std::string& error);
    // A render context without a visible window: EGL surfaceless first (needs no X server), then
    // a hidden SDL window when a DISPLAY exists. False with both reasons in error.
    static bool OpenOffscreen(std::string& error);
    // Detaches the renderer, closes the window and shuts SDL down.
    static void Close();
    static bool hasWindow();

    // Handles pending window events; false once the user asked to quit.
    static bool PumpEvents();
    // Shows the frame (swap) and waits to hold Application::targetFrameRate when it is set.
    static void Present();
    // Runs frames until quit (or `frames` frames when >= 0): pump, Engine::Step(real step),
    // present. Returns the number of frames run.
    static long RunLoop(long frames = -1);

    // The window's icon from size x size RGBA pixels (rows from the top); ignored without a window.
    static void SetWindowIcon(const unsigned char* rgba, int size);

    static bool isFullscreen();
    static void SetFullscreen(bool on);

    // Every SDL event, as a pointer to the SDL_Event (cast it inside engine/input).
    static inline std::function<void(const void* sdlEvent)> eventHook;

    // Opens an address with xdg-open, the address passed as one argument (no shell). Returns
    // at once; false when the opener could not be started.
    static bool OpenWithSystem(const std::string& address);
};

}  // namespace engine
