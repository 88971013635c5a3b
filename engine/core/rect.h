// Rect: an axis-aligned 2D rectangle from a corner (x, y) and a size (screen and canvas space).
#pragma once

#include "engine/core/vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}
    Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // The corner (x, y) is the minimum; a negative size is not normalised.
    float xMin() const { return x; }
    float xMax() const { return x + width; }
    float yMin() const { return y; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it is.
    void SetXMin(float v) {
        width += x - v;
        x = v;
    }
    void SetYMin(float v) {
        height += y - v;
        y = v;
    }
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }
    void SetCenter(const Vector2& c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }

    // Inside means min <= p < max on both axes, so touching rects never both contain a point.
    bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the interiors share area; rects that only touch do not overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

// Exact comparison.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

}  // namespace engine
