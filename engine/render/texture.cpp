// Texture2D pixel access.
#include "engine/render/texture.h"

namespace engine {

// Keeps RGBA8 pixels in CPU memory with bounds-checked access, and hands a texture's GPU id to a
// release hook on destruction.
void (*gTextureGpuRelease)(unsigned id) = nullptr;

// Sizes below 1 become 1, so the buffer always holds a pixel; it starts all zero.
Texture2D::Texture2D(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Texture2D::~Texture2D() {
    if (gpuId && gTextureGpuRelease) gTextureGpuRelease(gpuId);
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Writes outside the texture are ignored. The version is left alone, so call Apply after a group
// of writes.
void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Texture2D* Texture2D::white() {
    static Texture2D* tex = [] {
        auto* t = new Texture2D(1, 1);
        t->SetPixel(0, 0, Color32(255, 255, 255, 255));
        t->name = "white";
        return t;
    }();
    return tex;
}

}  // namespace engine
