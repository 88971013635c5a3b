// SchemeValue: one value handed between a colour scheme and the thing it styles, tagged with its
// data kind (see ColorSchemePattern::PatternElement::GetDataType).
#pragma once

#include <memory>

#include "engine/core/color.h"

namespace engine {
class Material;
class Texture2D;
class Sprite;
struct Gradient;
}  // namespace engine

namespace kitbag {

struct SchemeValue {
    // The data kinds; None is "no value".
    enum Kind : int {
        None = -1,
        Color = 0,
        Float = 1,
        Int = 2,
        Texture = 3,
        Material = 4,
        Sprite = 5,
        Gradient = 6,
    };
    static constexpr int KIND_COUNT = 7;

    Kind kind = None;
    engine::Color color;
    float floatValue = 0;
    int intValue = 0;
    // The references are non-owning except the material, which is shared like a renderer's.
    engine::Texture2D* texture = nullptr;
    std::shared_ptr<engine::Material> material;
    engine::Sprite* sprite = nullptr;
    const engine::Gradient* gradient = nullptr;  // copied by whoever stores it

    bool HasValue() const { return kind != None; }

    static SchemeValue OfColor(const engine::Color& c) {
        SchemeValue v;
        v.kind = Color;
        v.color = c;
        return v;
    }
    static SchemeValue OfFloat(float f) {
        SchemeValue v;
        v.kind = Float;
        v.floatValue = f;
        return v;
    }
    static SchemeValue OfInt(int i) {
        SchemeValue v;
        v.kind = Int;
        v.intValue = i;
        return v;
    }
    static SchemeValue OfTexture(engine::Texture2D* t) {
        SchemeValue v;
        v.kind = Texture;
        v.texture = t;
        return v;
    }
    static SchemeValue OfMaterial(std::shared_ptr<engine::Material> m) {
        SchemeValue v;
        v.kind = Material;
        v.material = std::move(m);
        return v;
    }
    static SchemeValue OfSprite(engine::Sprite* s) {
        SchemeValue v;
        v.kind = Sprite;
        v.sprite = s;
        return v;
    }
    static SchemeValue OfGradient(const engine::Gradient* g) {
        SchemeValue v;
        v.kind = Gradient;
        v.gradient = g;
        return v;
    }
};

}  // namespace kitbag
