// Lamp and SingletonLampUpdater: the flash, the two-second fade, hue steps that wrap, the colour
// between neutral and the hue, and the registry.
#include "kitbag/runtime/lamp.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "kitbag/runtime/singleton_lamp_updater.h"
#include "support/engine_fixture.h"

namespace {

using engine::Color;
using kitbag::Lamp;

// The next global draw, without using it up.
float PeekRandomValue() {
    // Saving the generator's state before the draw and restoring it after leaves the global
    // sequence as it was, so the StartFlash that follows draws this very number. With a plain
    // draw, the expected hue would be worked out from one number and the real hue from the next.
    const engine::Random::State s = engine::Random::GetState();
    const float v = engine::Random::value();
    engine::Random::SetState(s);
    return v;
}

TEST(LampTest, AFlashFadesToNothingInTwoSeconds) {
    Lamp l;
    EXPECT_FALSE(l.isShining());
    l.StartFlash();
    EXPECT_EQ(l.activatedPower, 1.0f);
    // Each row steps on from the one before, so the powers run down one fade at half a unit per
    // second: 1 - 0.5 * 0.5 = 0.75, then 0.25, then 0.005, then 0.00005. That last remainder is
    // above zero but no longer counts as shining, and the five-second row must stop at 0 instead
    // of going negative.
    const struct {
        float seconds, power;
        bool shining;
    } fade[] = {{0.5f, 0.75f, true},
                {1.0f, 0.25f, true},
                {0.49f, 0.005f, true},
                {0.0099f, 0.00005f, false},
                {5.0f, 0.0f, false}};
    for (const auto& f : fade) {
        SCOPED_TRACE(f.power);
        l.UpdateLights(f.seconds);
        EXPECT_NEAR(l.activatedPower, f.power, 1e-5f);
        EXPECT_GE(l.activatedPower, 0.0f);
        EXPECT_EQ(l.isShining(), f.shining);
    }
    l.StartFlash();
    l.EndFlash();
    EXPECT_FALSE(l.isShining());
}

TEST(LampTest, EachFlashStepsTheHueByPointTwoToPointNineAndWraps) {
    engine::Random::InitState(3);
    Lamp l;
    // Starting near the top forces the first step to wrap: even the smallest one, 0.2, gives 1.15
    // and so a hue of 0.15.
    l.colorHue = 0.95f;
    for (int flash = 0; flash < 40; ++flash) {
        SCOPED_TRACE(flash);
        const float before = l.colorHue;
        // A draw in 0..1 becomes a step in 0.2..0.9. The peek has to come before StartFlash, which
        // uses the draw up.
        float expected = before + PeekRandomValue() * 0.7f + 0.2f;
        if (expected > 1.0f) expected -= 1.0f;
        l.StartFlash();
        EXPECT_NEAR(l.colorHue, expected, 1e-6f);
        EXPECT_GE(l.colorHue, 0.0f);
        EXPECT_LE(l.colorHue, 1.0f);
        float step = l.colorHue - before;
        // A wrapped hue lies below the old one, so a whole turn is added to get the step back:
        // 0.95 to 0.15 gives -0.8, and then 0.2.
        if (step < 0) step += 1.0f;
        EXPECT_GE(step, 0.2f - 1e-5f);
        EXPECT_LE(step, 0.9f + 1e-5f);
    }
}

TEST(LampTest, TheColourRunsFromTheHueBackToNeutral) {
    EXPECT_EQ(Lamp::neutral, Color(120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 108 / 255.0f));
    Lamp l;
    l.colorHue = 1.0f / 3.0f;  // green
    l.activatedPower = 1.0f;
    EXPECT_EQ(l.GetColor(), Color(0, 1, 0, 1));
    l.activatedPower = 0.5f;
    EXPECT_EQ(l.GetColor(), Color::Lerp(Lamp::neutral, Color(0, 1, 0, 1), 0.5f));
    // The power here is small but not zero, and the colour must already equal neutral.
    l.activatedPower = 0.0005f;
    EXPECT_EQ(l.GetColor(), Lamp::neutral);
}

class LampUpdaterTest : public testing_support::EngineTest {};

TEST_F(LampUpdaterTest, RegistersEachLampOnceAndFadesThemEveryFrame) {
    auto lamp = std::make_shared<Lamp>();
    kitbag::SingletonLampUpdater::AddLamp(lamp);  // no registry yet: dropped

    engine::SceneManager::CreateScene("lamps");
    auto* updater =
        engine::GameObject::Create("lamps")->AddComponent<kitbag::SingletonLampUpdater>();
    EXPECT_TRUE(updater->lamps.empty());
    kitbag::SingletonLampUpdater::AddLamp(lamp);
    kitbag::SingletonLampUpdater::AddLamp(lamp);
    // The repeated lamp and the null are both ignored, so one entry is left.
    kitbag::SingletonLampUpdater::AddLamp(nullptr);
    ASSERT_EQ(updater->lamps.size(), 1u);

    lamp->StartFlash();
    engine::Engine::Step(0.25);
    // A quarter second costs 0.125 of power. A lamp faded twice in the frame would be at 0.75.
    EXPECT_FLOAT_EQ(lamp->activatedPower, 0.875f);
}

}  // namespace
