// Color (linear floats 0..1) and Color32 (bytes), with HSV and "#RRGGBBAA" hex conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/mathf.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    inline Color(const Color32& c);

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    // The engine's traditional yellow is slightly orange: (1, 0.922, 0.016).
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    // Perceived brightness (Rec. 601 weights).
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    static Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // h, s and v each 0..1 (h wraps); alpha 1.
    static Color HSVToRGB(float h, float s, float v);
    // h, s and v each 0..1; h and s are 0 for greys.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

    // Parses "#RRGGBB" or "#RRGGBBAA" (either case); false and out untouched for anything else.
    static bool FromHex(std::string_view text, Color& out);
    // "#RRGGBBAA", upper case, components clamped and rounded to the nearest byte.
    std::string ToHex() const;
};

// Bytes 0..255; converting from Color clamps and rounds to nearest.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

private:
    static uint8_t ToByte(float f) {
        return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f);
    }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
    return !(x == y);
}

inline Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// All four components, alpha included.
constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
    return c * s;
}
constexpr Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate, like the vectors: the difference is shorter than 1e-5.
constexpr bool operator==(const Color& x, const Color& y) {
    float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

}  // namespace engine
