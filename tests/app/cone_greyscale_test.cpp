// The cones scene drawn and turned to greyscale: the alarmed cone must stand apart from the calm
// one without its colour, by brightness and by its pattern of rings, for players who cannot tell
// the two colours apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "support/offscreen_fixture.h"

namespace {

using namespace engine;

class ConeGreyscaleTest : public testing_support::OffscreenTest {
protected:
    void TearDown() override {
        Platform::Close();
        SceneManager::SetSceneResolver({});
        OffscreenTest::TearDown();
    }
    // Luma (Rec. 601) of the pixel under a world point, 0..255.
    float Grey(const Vector3& world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x), 0, w - 1);
        const int y = std::clamp(static_cast<int>(s.y), 0, h - 1);
        const testing_support::Rgb p = Pixel(x, y);
        return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
    }
    // Grey levels along the middle of a guard's cone, from 2.2 to 4.8 units out (clear of the body
    // and the walls).
    std::vector<float> Ray(const char* guard) const {
        const Transform* t = GameObject::Find(guard)->transform();
        const float yaw = t->eulerAngles().y * Mathf::Deg2Rad;
        const Vector3 forward(std::sin(yaw), 0, std::cos(yaw));
        std::vector<float> out;
        for (float d = 2.2f; d <= 4.8f; d += 0.05f)
            out.push_back(Grey(t->position() + forward * d));
        return out;
    }
    static float Mean(const std::vector<float>& v) {
        float s = 0;
        for (float x : v) s += x;
        return s / v.size();
    }
    static float Percentile(std::vector<float> v, float q) {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(q * (v.size() - 1))];
    }
    static float Spread(const std::vector<float>& v) {
        const float m = Mean(v);
        float s = 0;
        for (float x : v) s += (x - m) * (x - m);
        return std::sqrt(s / v.size());
    }
};

TEST_F(ConeGreyscaleTest, AlarmedConeIsBrighterAndRingedInGrey) {
    if (!OpenContext()) GTEST_SKIP() << "no offscreen GL here";
    Screen::SetResolution(540, 960);
    Random::InitState(7);
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/cones.json", LoadSceneMode::Single, error))
        << error;
    RenderSystem::drawing = false;
    for (int i = 0; i < 29; ++i) Engine::Step();
    RenderSystem::drawing = true;
    Engine::Step();
    ASSERT_TRUE(RenderSystem::ReadPixels(pixels, w, h));

    const std::vector<float> calm = Ray("calmGuard");
    const std::vector<float> alarmed = Ray("alarmedGuard");
    // The bare floor between the two cones, nearer the camera.
    const float floor = Grey(Vector3(0.5f, 0, -7));
    const float calmMean = Mean(calm), alarmedMean = Mean(alarmed);
    std::printf(
        "grey: floor %.0f, calm %.0f (spread %.1f), alarmed %.0f (rings %.0f, spread %.1f)\n",
        floor, calmMean, Spread(calm), alarmedMean, Percentile(alarmed, 0.9f), Spread(alarmed));
    // Brightness: the alarmed cone is far lighter than the calm one, which is a shade darker
    // than the floor; the alarmed rings are lighter than the floor.
    EXPECT_GT(alarmedMean - calmMean, 40.0f);
    EXPECT_GT(floor - calmMean, 25.0f);
    EXPECT_GT(Percentile(alarmed, 0.9f) - floor, 25.0f);
    // Pattern: rings make the alarmed cone's grey swing along its length; the calm one is smooth.
    EXPECT_GT(Spread(alarmed), 12.0f);
    EXPECT_GT(Spread(alarmed), 3.0f * Spread(calm));
}

}  // namespace
