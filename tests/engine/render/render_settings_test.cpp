// Scene lighting settings: a scene that leaves a value out gets the default, never what an
// earlier scene set.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

using RenderSettingsTest = testing_support::EngineTest;

TEST_F(RenderSettingsTest, ValuesLeftOutAreTheDefaultsNotThePreviousScenes) {
    auto* first = GameObject::Create("first")->AddComponent<RenderSettingsComponent>();
    first->ambientSkyColor = Color::red;
    first->fogDensity = 0.5f;
    first->Apply();
    ASSERT_EQ(RenderSettings::ambientSkyColor, Color::red);

    auto* second = GameObject::Create("second")->AddComponent<RenderSettingsComponent>();
    EXPECT_EQ(second->ambientSkyColor, RenderSettings::kDefaultAmbientSky);
    second->Apply();
    EXPECT_EQ(RenderSettings::ambientSkyColor, RenderSettings::kDefaultAmbientSky);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, RenderSettings::kDefaultFogDensity);
    RenderSettings::Reset();
}

}  // namespace
