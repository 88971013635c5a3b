// The test course drawn mid-climb: the runner's shirt is on screen with the climbable wall's
// face on both sides of it, so the picture shows the runner on the wall.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "game/player/character.h"
#include "game/player/course_driver.h"
#include "game/player/player_controls2.h"
#include "support/engine_fixture.h"

namespace {

struct Rgb {
    float r, g, b;
};
// The shirt (#FF7A1A) and the wall (#FF8A65) under any light: told apart by their blue.
bool IsShirt(const Rgb& c) {
    return c.r > 0.3f && c.b < 0.2f * c.r && c.g > 0.3f * c.r && c.g < 0.65f * c.r;
}
bool IsWall(const Rgb& c) {
    return c.r > 0.3f && c.b > 0.28f * c.r && c.b < 0.55f * c.r && c.g > 0.4f * c.r &&
           c.g < 0.7f * c.r;
}

class CourseScreenshotTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::Platform::Close();
        engine::SceneManager::SetSceneResolver({});
        EngineTest::TearDown();
    }
};

TEST_F(CourseScreenshotTest, MidClimbTheRunnerIsDrawnOnTheWall) {
    std::vector<engine::ContentError> errors;
    ASSERT_TRUE(engine::Content::Initialize(errors));
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("scenes/course.json",
                                                   engine::LoadSceneMode::Single, error))
        << error;
    engine::Screen::SetResolution(270, 480);
    if (!engine::Platform::OpenOffscreen(error)) {
        const char* noGl = std::getenv("HUSHRUN_NO_GL");
        if (noGl && std::string(noGl) == "1") GTEST_SKIP() << error;
        FAIL() << error;
    }
    auto* c = engine::FindObjectOfType<game::Character>();
    ASSERT_NE(c, nullptr);
    // The shipped course is played by touch; here its driver plays it.
    auto* driver = engine::FindObjectOfType<game::CourseDriver>();
    auto* controls = engine::FindObjectOfType<game::PlayerControls2>();
    ASSERT_TRUE(driver && controls);
    controls->SetEnabled(false);
    driver->SetEnabled(true);
    engine::RenderSystem::drawing = false;
    int frames = 0;
    // Halfway up the wall, still climbing.
    while (!(c->CurrentState() == game::Character::MyState::Climbing && c->climbing &&
             c->transform()->position().y > -0.5f) &&
           frames++ < 600)
        engine::Engine::Step();
    engine::RenderSystem::drawing = true;
    engine::Engine::Step();
    ASSERT_EQ(c->CurrentState(), game::Character::MyState::Climbing);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::RenderSystem::ReadPixels(rgba, w, h));
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    int shirt = 0, minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (IsShirt(at(x, y))) {
                ++shirt;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GT(shirt, 30) << "the runner's shirt is on screen";
    // Beside the shirt, on its rows, the wall's face.
    int wallBeside = 0, rows = 0;
    for (int y = minY; y <= maxY; ++y) {
        ++rows;
        const int left = std::max(0, minX - 12), right = std::min(w - 1, maxX + 12);
        if (IsWall(at(left, y)) && IsWall(at(right, y))) ++wallBeside;
    }
    EXPECT_GT(wallBeside, rows / 2)
        << "shirt box " << minX << ".." << maxX << " x " << minY << ".." << maxY;
}

}  // namespace
