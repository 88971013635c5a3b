// Shared set-up for canvas tests: a screen size, a root canvas with a scaler, and rect helpers.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace ui_test {

class CanvasTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetScreen(1080, 1920);
    }
    void TearDown() override {
        SetScreen(540, 960);
        EngineTest::TearDown();
    }
    static void SetScreen(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }
    // A root canvas scaled from the 1080x1920 reference.
    engine::RectTransform* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0,
                                      float match = 0) {
        engine::RectTransform* rt = engine::RectTransform::Create(name);
        auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        auto* scaler = rt->gameObject()->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = match;
        return rt;
    }
    // A child rect with fixed size at an anchored position (centre anchors and pivot).
    static engine::RectTransform* MakeRect(engine::Transform* parent, const char* name,
                                           engine::Vector2 position, engine::Vector2 size) {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    static engine::Image* MakeImage(engine::Transform* parent, const char* name,
                                    engine::Vector2 position, engine::Vector2 size) {
        return MakeRect(parent, name, position, size)->gameObject()->AddComponent<engine::Image>();
    }
};

}  // namespace ui_test
