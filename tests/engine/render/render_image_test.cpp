// Renders a small scene offscreen and checks the image: a broken renderer fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/core/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using namespace engine;

namespace {

// Renders small scenes through the whole engine into a 160 by 240 offscreen frame and judges them
// by a few pixels. A test that looks at pixels builds a camera tagged MainCamera and some objects,
// runs Engine::Step to draw, then calls Grab, which copies the frame into px, w and h for At to
// read. Grab therefore has to come after Step and before At. Camera::WorldToScreenPoint turns
// world positions into the pixels to probe.
class RenderImageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // Without a context the test fails unless HUSHRUN_NO_GL is exactly 1, so a lost GL setup
        // can't pass unnoticed. GTEST_SKIP and FAIL both return from SetUp; gtest then leaves out
        // the test body but still runs TearDown.
        if (!Platform::OpenOffscreen(error)) {
            const char* noGl = std::getenv("HUSHRUN_NO_GL");
            if (noGl && std::string(noGl) == "1") GTEST_SKIP() << "HUSHRUN_NO_GL=1: " << error;
            FAIL() << "no GL context for rendering tests: " << error
                   << " (run under xvfb-run -a, or set HUSHRUN_NO_GL=1 to skip)";
        }
        Screen::SetResolution(160, 240);
    }
    void TearDown() override {
        // The resolution is static state that outlives the fixture, so it is put back for tests
        // that run later in the same process.
        Screen::SetResolution(540, 960);
        EngineTest::TearDown();
    }

    struct Pixel {
        int r, g, b;
        int brightness() const { return r + g + b; }
    };
    // x, y in screen pixels from the bottom-left.
    Pixel At(int x, int y) const {
        // The rows in px run from the top down while y counts up, hence the flip. In a 160 by 240
        // frame At(0, 0) reads row 239, which starts at byte 239 * 160 * 4 = 152960. x must lie in
        // 0 to w - 1 and y in 0 to h - 1.
        size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    void Grab() { ASSERT_TRUE(RenderSystem::ReadPixels(px, w, h)); }

    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

TEST_F(RenderImageTest, SceneWithLitBoxDebugLineAndSprite) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color(0.2f, 0.4f, 0.6f);
    camGo->transform()->SetPosition({0, 1.5f, -5});
    camGo->transform()->LookAt(Vector3(0, 0.3f, 0));

    GameObject* lightGo = GameObject::Create("Light");
    lightGo->AddComponent<Light>();
    // Shines from the left: lights faces turned to -x.
    lightGo->transform()->SetRotation(Quaternion::LookRotation(Vector3(1, -0.5f, 0.3f)));

    GameObject* box = CreatePrimitive(PrimitiveType::Cube, "Box");
    // The quarter-right-angle turn points a vertical edge at the camera, so two side faces are in
    // view at once, one towards the light and one away from it.
    box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    box->GetComponent<MeshRenderer>()->sharedMaterial()->SetColorMain(Color(0.8f, 0.8f, 0.8f));

    Sprite* circle = SpriteLibrary::Find("circle");
    ASSERT_NE(circle, nullptr);
    GameObject* spriteGo = GameObject::Create("Sprite");
    spriteGo->transform()->SetPosition({-1.6f, 1.6f, 0});
    auto* sr = spriteGo->AddComponent<SpriteRenderer>();
    sr->sprite = circle;
    sr->color = Color::green;

    Vector3 lineA{-2.5f, -0.9f, -1}, lineB{2.5f, -0.9f, -1};
    Debug::DrawLine(lineA, lineB, Color::red);
    Engine::Step();
    Grab();
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 240);

    // Background at the corners.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        Pixel p = At(x, y);
        // The background colour scaled to bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153.
        // The tolerance of 2 leaves room for rounding.
        EXPECT_NEAR(p.r, 51, 2) << x << "," << y;
        EXPECT_NEAR(p.g, 102, 2);
        EXPECT_NEAR(p.b, 153, 2);
    }
    // The face turned to the light (left, -z/-x) is brighter than the one turned away.
    Quaternion rot = box->transform()->rotation();
    // The centre of a face in the cube's own space, half a unit from its middle. Turning it is
    // enough to get the world position, because the box stands at the origin.
    Vector3 litFace = cam->WorldToScreenPoint(rot * Vector3(0, 0, -0.5f));
    Vector3 darkFace = cam->WorldToScreenPoint(rot * Vector3(0.5f, 0, 0));
    ASSERT_LT(litFace.x, darkFace.x);
    Pixel lit = At(static_cast<int>(litFace.x), static_cast<int>(litFace.y));
    Pixel dark = At(static_cast<int>(darkFace.x), static_cast<int>(darkFace.y));
    EXPECT_GT(lit.brightness(), dark.brightness() + 150)
        << "lit " << lit.brightness() << " dark " << dark.brightness();
    // 306 is the sum for the background, so an equal value here would mean that no face was drawn
    // at this pixel.
    EXPECT_NE(dark.brightness(), 51 + 102 + 153) << "the unlit face is missing";

    // Red where the debug line crosses the middle of the screen.
    Vector3 mid = cam->WorldToScreenPoint((lineA + lineB) * 0.5f);
    bool red = false;
    // The line is thin and the projected point is cut to whole pixels, so a few rows either side
    // are searched and one red hit is enough.
    for (int dy = -3; dy <= 3; ++dy) {
        Pixel p = At(static_cast<int>(mid.x), static_cast<int>(mid.y) + dy);
        red = red || (p.r > 200 && p.g < 60 && p.b < 60);
    }
    EXPECT_TRUE(red) << "no red debug line at " << mid.x << "," << mid.y;

    // The green sprite at its projected centre.
    Vector3 sp = cam->WorldToScreenPoint(spriteGo->transform()->position());
    Pixel s = At(static_cast<int>(sp.x), static_cast<int>(sp.y));
    // The background has too little green (102) to pass this check, and a white or grey pixel this
    // bright fails the red check below.
    EXPECT_GT(s.g, 200);
    EXPECT_LT(s.r, 60);

    // With debug drawing off the line is gone.
    Renderer::debugDrawing = false;
    // The line is asked for again, so that its absence comes from the switch and not from a
    // missing request.
    Debug::DrawLine(lineA, lineB, Color::red);
    Engine::Step();
    // The flag is static, so it goes back on before any check can end the test early.
    Renderer::debugDrawing = true;
    Grab();
    Pixel p = At(static_cast<int>(mid.x), static_cast<int>(mid.y));
    EXPECT_FALSE(p.r > 200 && p.g < 60);
}

TEST_F(RenderImageTest, SeeThroughPassShowsOnlyBehindOccluders) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color::black;
    camGo->transform()->SetPosition({0, 0, -6});

    // A wide wall in front hides the middle of a long bar behind it.
    GameObject* wall = CreatePrimitive(PrimitiveType::Cube, "Wall");
    wall->transform()->SetPosition({0, 0, -1});
    wall->transform()->SetLocalScale({1, 3, 0.2f});
    wall->GetComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>("Unlit/Color"));
    GameObject* bar = CreatePrimitive(PrimitiveType::Cube, "Bar");
    bar->transform()->SetLocalScale({4, 0.5f, 0.5f});
    auto body = std::make_shared<Material>("Unlit/Color");
    body->SetColorMain(Color::blue);
    auto ghost = std::make_shared<Material>("SeeThrough");
    ghost->SetColorMain(Color::red);
    // Both materials sit on one renderer, so the same cube has to come out blue where it is in
    // view and red where something covers it.
    bar->GetComponent<MeshRenderer>()->SetSharedMaterials({body, ghost});
    Engine::Step();
    Grab();

    // Both probes lie on the bar's front face, at z = -0.5 / 2 = -0.25. The wall reaches from x =
    // -0.5 to 0.5, so it covers x = 0 but leaves x = 1.5 in view.
    Vector3 hidden = cam->WorldToScreenPoint({0, 0, -0.25f});
    Vector3 visible = cam->WorldToScreenPoint({1.5f, 0, -0.25f});
    Pixel ph = At(static_cast<int>(hidden.x), static_cast<int>(hidden.y));
    Pixel pv = At(static_cast<int>(visible.x), static_cast<int>(visible.y));
    EXPECT_GT(ph.r, 200) << "silhouette missing behind the wall";
    EXPECT_LT(ph.b, 60);
    EXPECT_GT(pv.b, 200) << "the visible part should show the body colour";
    EXPECT_LT(pv.r, 60);
}

// Transparent meshes and transparent flat geometry (sprites, particles) share one back-to-front
// order: a half-transparent sprite in front of a half-transparent mesh tints it, not the reverse.
TEST_F(RenderImageTest, TransparentMeshesAndSpritesBlendBackToFrontTogether) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color::black;
    camGo->transform()->SetPosition({0, 0, -6});
    // The farther colour is halved twice and the nearer one once: 255 * 0.5 * 0.5 is about 64 and
    // 255 * 0.5 about 128. The second case swaps the depths, so a renderer that draws meshes and
    // sprites in a fixed order fails one of the two.
    struct Case {
        float meshZ, spriteZ;
        int r, g;  // red mesh and green sprite at half alpha over black, nearer one on top
    } cases[] = {{2, 0, 64, 128}, {-2, 0, 128, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meshZ);
        GameObject* wall = CreatePrimitive(PrimitiveType::Cube, "Glass");
        wall->transform()->SetPosition({0, 0, c.meshZ});
        wall->transform()->SetLocalScale({3, 3, 0.1f});
        auto glass = std::make_shared<Material>("Unlit/Transparent");
        glass->SetColorMain(Color(1, 0, 0, 0.5f));
        wall->GetComponent<MeshRenderer>()->SetSharedMaterial(glass);
        GameObject* spriteGo = GameObject::Create("Sprite");
        spriteGo->transform()->SetPosition({0, 0, c.spriteZ});
        spriteGo->transform()->SetLocalScale({4, 4, 1});
        auto* sr = spriteGo->AddComponent<SpriteRenderer>();
        sr->sprite = SpriteLibrary::Find("circle");
        ASSERT_NE(sr->sprite, nullptr);
        sr->color = Color(0, 1, 0, 0.5f);
        Engine::Step();
        Grab();
        Vector3 centre = cam->WorldToScreenPoint(Vector3::zero);
        Pixel p = At(static_cast<int>(centre.x), static_cast<int>(centre.y));
        EXPECT_NEAR(p.r, c.r, 12);
        EXPECT_NEAR(p.g, c.g, 12);
        // Both objects must be gone before the next case renders, or they would blend into its
        // pixel as well.
        DestroyImmediate(wall);
        DestroyImmediate(spriteGo);
    }
}

TEST_F(RenderImageTest, WritesPng) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    Engine::Step();
    const testing_support::TempFolder folder{"render"};
    const std::string path = folder.path + "/frame.png";
    ASSERT_TRUE(Renderer::RenderToPNG(path));
    ASSERT_TRUE(std::filesystem::exists(path));
    // A PNG with just its signature, header and end chunk takes 45 bytes, so this limit rules out
    // a file without image data. The picture itself is not compared.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

}  // namespace
