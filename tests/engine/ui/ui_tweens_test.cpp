// Canvas and render tweens: each target moves from its start to its end, runs on unscaled time
// while the game is paused, and stops with its target.
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui_test_support.h"

namespace {

using namespace engine;

// Inherits the fixed screen size and a fresh engine; the tests step time by hand.
class UiTweensTest : public ui_test::CanvasTest {};

// Each row starts a one-second tween, and its half value is the midpoint between the start set up
// here and the end: size 100 to 300 gives 200, and _Glow 2 to 4 gives 3.
TEST_F(UiTweensTest, EachTargetReachesItsEndLinearlyHalfWay) {
    RectTransform* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "img", {0, 0}, {100, 100});
    RectTransform* rt = static_cast<RectTransform*>(image->transform());
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", Color::black);
    material->SetFloat("_Glow", 2);
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();

    // The tween is held as a function so that building the table starts nothing; each one starts
    // only when its row is reached.
    struct Case {
        const char* name;
        std::function<TweenHandle()> start;
        std::function<float()> read;
        float half, end;
    };
    const Case cases[] = {
        {"anchor x", [&] { return UiTweens::AnchorPosX(rt, 200, 1); },
         [&] { return rt->anchoredPosition().x; }, 100, 200},
        {"size",
         [&] {
             return UiTweens::Size(rt, {300, 100}, 1);
         },
         [&] { return rt->sizeDelta().x; }, 200, 300},
        {"anchor max",
         [&] {
             return UiTweens::AnchorMax(rt, {1.5f, 0.5f}, 1);
         },
         [&] { return rt->anchorMax().x; }, 1.0f, 1.5f},
        {"group alpha", [&] { return UiTweens::Fade(group, 0, 1); }, [&] { return group->alpha; },
         0.5f, 0},
        {"image alpha", [&] { return UiTweens::Fade(image, 0, 1); }, [&] { return image->color.a; },
         0.5f, 0},
        {"material colour", [&] { return RenderTweens::MaterialColor(material, Color::white, 1); },
         [&] { return material->GetColor("_Color").r; }, 0.5f, 1},
        {"material float", [&] { return RenderTweens::MaterialFloat(material, "_Glow", 4, 1); },
         [&] { return material->GetFloat("_Glow"); }, 3, 4},
        {"sprite alpha", [&] { return RenderTweens::SpriteFade(sprite, 0, 1); },
         [&] { return sprite->color.a; }, 0.5f, 0},
    };
    for (const Case& c : cases) {
        // The linear ease makes the value at half time equal the midpoint, and SetUpdate(true)
        // puts the tween on unscaled time.
        c.start().SetEase(Ease::Linear).SetUpdate(true);
        Time::timeScale = 0;  // paused: unscaled tweens still run
        Engine::Run(15);      // a quarter second each way
        Engine::Run(15);
        EXPECT_NEAR(c.read(), c.half, 1e-3f) << c.name;
        // With the 30 frames before, 61 frames of 1/60 s pass the one-second end even if the
        // summed steps fall slightly short of it.
        Engine::Run(31);  // one past the end, wherever float time lands
        EXPECT_NEAR(c.read(), c.end, 1e-5f) << c.name;
        // Puts the shared time scale back so that the next row and later tests don't start paused.
        Time::timeScale = 1;
    }
}

// Two ways for a tween to end early: killed through its target component, or ended because the
// target is destroyed.
TEST_F(UiTweensTest, KillByComponentAndDeathWithIt) {
    RectTransform* canvas = MakeCanvas();
    auto* group =
        MakeRect(canvas, "g", {0, 0}, {10, 10})->gameObject()->AddComponent<CanvasGroup>();
    TweenHandle h = UiTweens::Fade(group, 0, 1);
    Engine::Step(0.25);
    // Kill returns how many tweens it stopped. The alpha is kept where it was, neither finished to
    // 0 nor reset to 1, which the next step confirms.
    EXPECT_EQ(Tweens::Kill(group), 1);
    float stopped = group->alpha;
    Engine::Step(0.25);
    EXPECT_FLOAT_EQ(group->alpha, stopped);
    EXPECT_FALSE(h.IsActive());

    TweenHandle dying = UiTweens::AnchorPosY(canvas, 50, 1);
    DestroyImmediate(canvas->gameObject());
    // This step would move the destroyed rect if the tween were still running.
    Engine::Step(0.25);
    EXPECT_FALSE(dying.IsActive());
}

}  // namespace
