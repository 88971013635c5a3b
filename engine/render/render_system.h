// RenderSystem: the GL 3.3 forward renderer. It exists only with a render context (a window, a
// hidden window or an EGL surfaceless context) and only then registers itself as a subsystem, so
// headless runs never touch GL.
//
// Per frame (render phase): every enabled camera in increasing depth clears its rect and draws
// opaque meshes (each material of a renderer is one pass over the mesh), then camera-facing
// geometry (sprites, text, lines, trails, particles), then transparent passes back to front, then
// see-through passes; then the debug lines over everything while debug drawing is on; canvases
// (UIBatch) last, at OVERLAY_PRIORITY.
// Lighting: the first enabled directional Light (Lambert), the three-colour ambient and fog of
// RenderSettings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RenderSystem {
public:
    static constexpr int SCENE_PRIORITY = 1000;
    static constexpr int OVERLAY_PRIORITY = 3000;

    // Creates an offscreen context without any window system (EGL, Mesa surfaceless) and
    // attaches to it. False with the reason in `error` when the machine cannot.
    static bool CreateOffscreenContext(std::string& error);
    // Attaches to the GL context the platform made current. With `offscreen` every frame is
    // drawn into an offscreen target of Screen's size (hidden windows, screenshots).
    static bool AttachCurrentContext(bool offscreen, std::string& error);
    // Frees GL objects and unregisters; the context itself belongs to whoever made it.
    static void Shutdown();
    static bool hasContext();

    // Draws the frame now (the render phase calls this); a frame with drawing off is skipped.
    static void DrawFrame();
    // Skips drawing while off (screenshot runs draw only their last frame).
    static inline bool drawing = true;
    // Draw calls and triangles of the last frame.
    static int drawCalls();
    static int triangles();

    // Reads the last frame drawn (offscreen target or back buffer), rows from the top.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Writes the last frame drawn (drawing one now when none was drawn this frame) as a PNG.
    static bool WritePNG(const std::string& path, std::string& error);
};

}  // namespace engine
