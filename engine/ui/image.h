// Image: a sprite (or a plain colour) stretched over its rect, simple or filled.
//
// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right,
// 2 top, 3 left. Radial fills sweep clockwise unless fillClockwise is off; their angle is taken
// in the rect's 0..1 space, as the usual engines do.
#pragma once

#include <string>

#include "engine/core/class_description.h"
#include "engine/core/vector2.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite as the canvas knows it: an id the renderer resolves, and its size in pixels when
// known (zero when not).
struct SpriteRef {
    std::string id;
    Vector2 nativeSize;

    bool IsEmpty() const { return id.empty(); }
};

// In content: the id alone ("ui/button"), or { "id": id, "nativeSize": [w, h] }.
template <>
struct FieldCodec<SpriteRef> {
    static std::string Expected();
    static bool Read(const DataValue& in, SpriteRef& out, ReadContext& ctx);
    static void Write(const SpriteRef& v, DataOut out, WriteContext& ctx);
};

class Image : public Graphic {
    HUSHRUN_TYPE(Image, Graphic)

public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    // Shrinks a simple image to the sprite's aspect (needs the native size), around the pivot.
    bool preserveAspect = false;

    // Sizes the rect to the sprite's native size (in reference units: pixels at scale 1).
    void SetNativeSize();

    static void Describe(ClassBuilder<Image>& b);

    void PopulateDrawList(CanvasDrawList& list, const CanvasWalkState& state) const override;
};

}  // namespace engine
