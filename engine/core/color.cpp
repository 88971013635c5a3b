// Color conversions: HSV both ways and hex text both ways.
#include "engine/core/color.h"

#include <cmath>

namespace engine {

namespace {

// Converts colors between RGB and HSV and between floats and hex text. Hue is handled as six
// sectors in both directions. Hex text passes through Color32, so it carries byte precision.
// Parsing looks up one digit at a time, where -1 marks a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    // Subtracting the floor wraps any hue into one turn: -0.25 becomes 0.75, then 4.5, which is
    // sector 4 with f = 0.5.
    h = (h - std::floor(h)) * 6.0f;
    int sector = static_cast<int>(h);
    float f = h - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float maxC = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
    float minC = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = maxC - minC;
    v = maxC;
    if (delta <= 0.0f || maxC <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float sixths;
    if (rgb.r >= maxC)
        sixths = (rgb.g - rgb.b) / delta;
    else if (rgb.g >= maxC)
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    h = sixths / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 sixths, so h is -0.083 and
    // wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
}

bool Color::FromHex(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    // Seven characters give three passes, leaving alpha at its preset 255; nine give a fourth pass
    // that overwrites it.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string Color::ToHex() const {
    static const char DIGITS[] = "0123456789ABCDEF";
    Color32 c(*this);
    std::string text = "#";
    // A component of 0.5 rounds to byte 128, written as "80".
    for (uint8_t byte : {c.r, c.g, c.b, c.a}) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

}  // namespace engine
