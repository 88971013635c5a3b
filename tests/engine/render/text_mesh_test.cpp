// TextMesh geometry follows its fields when they change after the first draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/text_mesh.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Checks that a TextMesh notices changed fields. Draw calls AppendGeometry with a fresh DrawList,
// without rendering a frame, and boils the vertices down to a quad count and a height. The test
// draws the same label before and after each change, since geometry kept from an earlier draw
// could not show up otherwise.
class TextMeshTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        GameObject* go = GameObject::Create("label");
        go->transform()->SetPosition({0, 0, 10});
        text = go->AddComponent<TextMesh>();
        text->text = "<color=red>Hi</color>";
    }
    // Glyph quads drawn and the height they span.
    void Draw(size_t& quads, float& height) {
        DrawList list;
        text->AppendGeometry(list, *camera);
        // A quad is two triangles of three vertices each.
        quads = list.vertices.size() / 6;
        float lo = 1e9f, hi = -1e9f;
        for (const DrawVertex& v : list.vertices) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
        height = list.vertices.empty() ? 0 : hi - lo;
    }
    Camera* camera = nullptr;
    TextMesh* text = nullptr;
};

TEST_F(TextMeshTest, ChangedSizeOrRichTextTakesEffectOnTheNextDraw) {
    size_t quads = 0;
    float height = 0;
    Draw(quads, height);
    ASSERT_EQ(quads, 2u);  // "Hi", tags parsed away
    text->fontSize *= 2;
    size_t quads2 = 0;
    float height2 = 0;
    Draw(quads2, height2);
    EXPECT_EQ(quads2, 2u);
    // Stale geometry would miss by a whole height, far beyond the 5 percent allowed.
    EXPECT_NEAR(height2, 2 * height, 0.05f * height);
    text->richText = false;
    Draw(quads2, height2);
    // 11 characters of opening tag, 2 of text and 8 of closing tag.
    EXPECT_EQ(quads2, 21u);  // the tags are text now
}

}  // namespace
