// The icon: signed distances of a few shapes, blended with a one-pixel smooth edge.
#include "app/icon.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace app {

namespace {

struct Rgb {
    float r, g, b;
};

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Distance to a capsule from (ax, ay) to (bx, by) of radius r (negative inside).
float Capsule(float px, float py, float ax, float ay, float bx, float by, float r) {
    const float dx = bx - ax, dy = by - ay;
    const float h = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Length(px - ax - dx * h, py - ay - dy * h) - r;
}

float RoundedBox(float px, float py, float half, float radius) {
    const float qx = std::fabs(px) - half + radius, qy = std::fabs(py) - half + radius;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           radius;
}

// Coverage of a shape from its distance, with an edge `aa` wide.
float Cover(float d, float aa) {
    return std::clamp(0.5f - d / aa, 0.0f, 1.0f);
}

void Over(Rgb& c, const Rgb& top, float a) {
    c.r += (top.r - c.r) * a;
    c.g += (top.g - c.g) * a;
    c.b += (top.b - c.b) * a;
}

}  // namespace

std::vector<uint8_t> DrawIcon(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const float aa = 2.0f / size;  // in the unit square
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // -1..1, y up.
            const float u = (x + 0.5f) / size * 2 - 1;
            const float v = 1 - (y + 0.5f) / size * 2;
            const float tile = RoundedBox(u, v, 0.94f, 0.36f);
            const float alpha = Cover(tile, aa);
            // Night blue, lighter at the top.
            Rgb c{0.10f + 0.05f * v, 0.12f + 0.05f * v, 0.22f + 0.08f * v};
            // The guard's cone: a wedge from the top right, amber, fading with distance.
            const float cx = u - 0.78f, cy = v - 0.72f;
            const float dist = Length(cx, cy);
            const float ang = std::atan2(cy, cx);
            const float mid = -2.45f, half = 0.36f;
            const float off = std::fabs(std::remainder(ang - mid, 6.2831853f));
            const float wedge = std::max((off - half) * dist, dist - 1.55f);
            Over(c, {0.98f, 0.72f, 0.22f}, 0.55f * Cover(wedge, aa) * (1.1f - 0.55f * dist));
            // The guard: a dark dot at the cone's tip.
            Over(c, {0.07f, 0.08f, 0.14f}, Cover(Length(cx, cy) - 0.13f, aa));
            Over(c, {0.98f, 0.72f, 0.22f}, Cover(std::fabs(Length(cx, cy) - 0.13f) - 0.025f, aa));
            // The runner, leaning into its dash: head, body, arms and legs as capsules.
            float runner = Length(u + 0.02f, v - 0.38f) - 0.15f;
            runner = std::min(runner, Capsule(u, v, -0.08f, 0.16f, -0.24f, -0.2f, 0.1f));
            runner = std::min(runner, Capsule(u, v, -0.1f, 0.1f, 0.2f, 0.02f, 0.055f));
            runner = std::min(runner, Capsule(u, v, -0.12f, 0.1f, -0.42f, 0.02f, 0.055f));
            runner = std::min(runner, Capsule(u, v, -0.24f, -0.22f, 0.06f, -0.46f, 0.07f));
            runner = std::min(runner, Capsule(u, v, 0.06f, -0.46f, 0.02f, -0.74f, 0.065f));
            runner = std::min(runner, Capsule(u, v, -0.24f, -0.22f, -0.5f, -0.44f, 0.07f));
            runner = std::min(runner, Capsule(u, v, -0.5f, -0.44f, -0.7f, -0.34f, 0.065f));
            // A soft shadow, then the figure.
            Over(c, {0.03f, 0.03f, 0.08f}, 0.5f * Cover(runner - 0.03f, aa * 6));
            Over(c, {0.97f, 0.97f, 1.0f}, Cover(runner, aa));
            // Speed lines behind the runner.
            for (int i = 0; i < 3; ++i) {
                const float ly = 0.18f - 0.2f * i;
                const float line =
                    Capsule(u, v, -0.88f + 0.08f * i, ly, -0.62f + 0.04f * i, ly, 0.025f);
                Over(c, {0.55f, 0.82f, 1.0f}, 0.8f * Cover(line, aa));
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            p[3] = static_cast<uint8_t>(alpha * 255 + 0.5f);
        }
    }
    return px;
}

bool WriteIconPng(const std::string& path, int size, std::string& error) {
    if (size < 16 || size > 1024) {
        error = "icon size must be 16 to 1024 pixels";
        return false;
    }
    const std::vector<uint8_t> px = DrawIcon(size);
    if (!stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4)) {
        error = path + ": cannot write the icon";
        return false;
    }
    return true;
}

}  // namespace app
