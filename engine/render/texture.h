// Texture2D: RGBA8 pixels on the CPU (row 0 at the bottom), uploaded by the renderer when changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace engine {

class Texture2D {
public:
    Texture2D(int width, int height);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    // Four bytes per pixel, rows from the bottom.
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Tells the renderer to upload again.
    void Apply() { ++version_; }

    // Renderer bookkeeping.
    uint64_t version() const { return version_; }
    mutable unsigned gpuId = 0;
    mutable uint64_t gpuVersion = 0;

    // A shared 1 x 1 white texture (untextured materials).
    static Texture2D* white();

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

// Called for a texture's GPU id when it goes away; set by the renderer while a context exists.
extern void (*gTextureGpuRelease)(unsigned id);

}  // namespace engine
