// Vector2z: the constants, length and text forms.
#include "kitbag/utils/vector2z.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kitbag {

namespace {

// Holds the shared constants of the x/z vector, its length and blending arithmetic, and its text
// output. Both ToString forms end in AppendNumber, called once per component, which parses the
// format and hands fixed-point output to AppendFixed. The named constants are public references
// bound to private static objects.
constexpr float INF = std::numeric_limits<float>::infinity();

// Fixed-point text rounded half away from zero, the usual rule for game text: the exact decimal
// expansion is cut by hand, since to_chars rounds ties to even.
void AppendFixed(std::string& out, float v, int precision) {
    char buf[256];
    // 160 decimals hold any float exactly, as the smallest one, 2^-149, needs 149. The largest has
    // 39 integer digits, so sign, point and decimals still fit the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 160);
    std::string s(buf, r.ptr);
    const size_t point = s.find('.');
    // Index of the first dropped digit. For 0.25 at precision 1, point is 1 and keep is 3, the
    // '5', so "0.2" is rounded up to "0.3".
    const size_t keep = point + 1 + static_cast<size_t>(precision);
    const bool up = s[keep] >= '5';
    // At precision 0 the point goes too.
    s.resize(precision == 0 ? point : keep);
    if (up) {
        size_t i = s.size();
        for (;;) {
            // The carry ran past the leading digit, so a new 1 goes in front, after any minus
            // sign: 9.96875 at precision 1 goes from "9.9" through "0.0" to "10.0".
            if (i == 0 || s[i - 1] == '-') {
                s.insert(i, 1, '1');
                break;
            }
            --i;
            if (s[i] == '.') continue;
            if (s[i] == '9') {
                s[i] = '0';
                continue;
            }
            ++s[i];
            break;
        }
    }
    out += s;
}

// One component in the given numeric format; see ToString(format).
void AppendNumber(std::string& out, float v, std::string_view format) {
    char buf[160];
    char kind = format.empty() ? 'G' : format[0];
    int precision = -1;
    if (format.size() > 1) {
        int p = 0;
        auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), p);
        // The whole rest of the format must be a number: "F1x" and "F100" both fall back to 'G'.
        if (ec == std::errc() && end == format.data() + format.size() && p <= 99)
            precision = p;
        else
            kind = 'G';
    }
    // Infinity and NaN have no decimal point, which AppendFixed relies on finding.
    if (!std::isfinite(v)) kind = 'G';
    if (kind == 'F' || kind == 'f') {
        AppendFixed(out, v, precision < 0 ? 2 : precision);
        return;
    }
    std::to_chars_result r{};
    if (kind == 'E' || kind == 'e') {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific,
                          precision < 0 ? 6 : precision);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, v);
    }
    out.append(buf, r.ptr);
}

}  // namespace

// The constexpr constructor makes these constant-initialised, so static initialisers in other
// files can already read them.
const Vector2z Vector2z::zeroVector{0.0f, 0.0f};
const Vector2z Vector2z::oneVector{1.0f, 1.0f};
const Vector2z Vector2z::upVector{0.0f, 1.0f};
const Vector2z Vector2z::downVector{0.0f, -1.0f};
const Vector2z Vector2z::leftVector{-1.0f, 0.0f};
const Vector2z Vector2z::rightVector{1.0f, 0.0f};
const Vector2z Vector2z::positiveInfinityVector{INF, INF};
const Vector2z Vector2z::negativeInfinityVector{-INF, -INF};

const Vector2z& Vector2z::zero = Vector2z::zeroVector;
const Vector2z& Vector2z::one = Vector2z::oneVector;
const Vector2z& Vector2z::up = Vector2z::upVector;
const Vector2z& Vector2z::down = Vector2z::downVector;
const Vector2z& Vector2z::left = Vector2z::leftVector;
const Vector2z& Vector2z::right = Vector2z::rightVector;
const Vector2z& Vector2z::positiveInfinity = Vector2z::positiveInfinityVector;
const Vector2z& Vector2z::negativeInfinity = Vector2z::negativeInfinityVector;

float Vector2z::magnitude() const {
    return std::sqrt(x * x + z * z);
}

void Vector2z::Normalize() {
    // Taken once, before x changes, so both components are divided by the same length: (3, 4) has
    // length 5 and becomes (0.6, 0.8).
    float m = magnitude();
    x /= m;
    z /= m;
}

Vector2z Vector2z::normalized() const {
    Vector2z v = *this;
    v.Normalize();
    return v;
}

Vector2z Vector2z::Lerp(const Vector2z& a, const Vector2z& b, float t) {
    // From (0, 0) to (10, 20), t = 0.25 gives (2.5, 5) and t = 1.5 runs past b to (15, 30).
    return b * t + a * (1.0f - t);
}

std::string Vector2z::ToString() const {
    return ToString("F1");
}

std::string Vector2z::ToString(std::string_view format) const {
    std::string out = "(";
    AppendNumber(out, x, format);
    out += ", ";
    AppendNumber(out, z, format);
    out += ")";
    return out;
}

}  // namespace kitbag
