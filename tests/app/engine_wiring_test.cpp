// The canvas-to-renderer glue: sprite uvs of every kind of image quad land in the atlas where the
// quad's corners sit on the image.
#include "app/engine_wiring.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class EngineWiringTest : public testing_support::EngineTest {};

// Each case changes the one image in place and rebuilds the draw list. Every quad's uvs then go
// through SpriteAtlasUvs and are compared with uvs worked out separately from the quad's corner
// positions.
TEST_F(EngineWiringTest, FilledImageCornersMapIntoTheSpritesAtlasRect) {
    Screen::width = 1080;
    Screen::height = 1920;
    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    RectTransform* rt = RectTransform::Create("Bar", canvas);
    rt->SetSizeDelta({200, 100});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->sprite.id = "ui/bar";
    // The offsets differ from each other and so do the sizes, so swapped axes would show up; the
    // rect covers 0.5 to 0.75 across and 0.25 to 0.75 up.
    const Rect atlas(0.5f, 0.25f, 0.25f, 0.5f);
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    } cases[] = {{Image::FillMethod::Horizontal, 1, 0.6f},
                 {Image::FillMethod::Vertical, 0, 0.3f},
                 {Image::FillMethod::Radial360, 0, 0.375f},
                 {Image::FillMethod::Radial360, 2, 0.8f}};
    CanvasDrawList list;
    for (const Case& c : cases) {
        // Two cases share a method, so the amount is needed to tell them apart in a failure.
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " amount " << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        BuildCanvasDrawList(list);
        // With no quads the loop below would check nothing and the case would pass.
        ASSERT_FALSE(list.quads.empty());
        // The 200 by 100 bar is expected centred on the 1080 by 1920 screen, so its minimum corner
        // is (440, 910).
        const Vector2 imageMin(540 - 100, 960 - 50), imageSize(200, 100);
        for (const UiQuad& q : list.quads) {
            const std::array<Vector2, 4> uvs = app::SpriteAtlasUvs(q.uvs, atlas);
            for (size_t i = 0; i < 4; ++i) {
                // Where the corner sits across the image is where its uv sits across the atlas.
                const Vector2 d = q.corners[i] - imageMin;
                const Vector2 across(d.x / imageSize.x, d.y / imageSize.y);
                // A corner at (540, 960) is 0.5 across both ways, which gives the atlas uv (0.625,
                // 0.5).
                EXPECT_NEAR(uvs[i].x, atlas.x + across.x * atlas.width, 1e-5f) << "corner " << i;
                EXPECT_NEAR(uvs[i].y, atlas.y + across.y * atlas.height, 1e-5f) << "corner " << i;
            }
        }
    }
}

}  // namespace
