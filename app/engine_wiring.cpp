// The glue between input, canvases and the renderer.
#include "app/engine_wiring.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace app {

namespace {

using namespace engine;

// The mouse is one more pointer for canvases; touches keep their finger ids.
constexpr int kMousePointerId = -1;

// Rebuilds the list from scratch at each call. The last value of a sample tells whether the
// pointer is still down; a lifted finger or released button is listed with false rather than left
// out, so the canvases can see the release.
void SamplePointers(std::vector<PointerSample>& out) {
    out.clear();
    for (const Touch& t : Input::touches())
        out.push_back({t.fingerId, t.position,
                       t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled});
    Vector3 m = Input::mousePosition();
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))
        out.push_back({kMousePointerId, Vector2(m.x, m.y), Input::GetMouseButton(0)});
}

// Gives the smallest upright rect around the four corners; for a tilted quad it is larger than the
// quad. Starting from p[0] rather than from zero keeps the origin from being counted in.
Rect BoundsOf(const std::array<Vector2, 4>& p) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

std::array<Vector2, 4> SpriteAtlasUvs(const std::array<Vector2, 4>& spriteUvs,
                                      const Rect& atlasRect) {
    std::array<Vector2, 4> out;
    // With an atlas rect at x 0.5 and width 0.25, a corner at 0.4 lands on 0.6 and one at 1 lands
    // on 0.75.
    for (size_t i = 0; i < 4; ++i)
        out[i] = {atlasRect.x + spriteUvs[i].x * atlasRect.width,
                  atlasRect.y + spriteUvs[i].y * atlasRect.height};
    return out;
}

namespace {

// Draws the canvases after the 3D view, in the order the canvas module lists them.
class CanvasPainter : public Subsystem {
public:
    static constexpr int kPriority = 2000;

    void Render() override {
        if (!UIBatch::active()) return;
        // The commands hold the drawing order and only point into quads or texts by index, so
        // walking them keeps overlapping images and text in the listed order.
        BuildCanvasDrawList(list_);
        for (const auto& c : list_.commands) {
            if (c.kind == CanvasDrawList::Kind::Quad)
                DrawQuad(list_.quads[c.index]);
            else
                DrawText(list_.texts[c.index]);
        }
    }

private:
    void DrawQuad(const UiQuad& q) {
        if (q.clipped) UIBatch::PushClipRect(q.clipRect);
        Texture2D* texture = nullptr;
        std::array<Vector2, 4> uvs = q.uvs;
        if (!q.sprite.empty()) {
            // When the sprite isn't found the quad is still drawn, with a null texture and its
            // unmapped uvs.
            if (const Sprite* s = SpriteLibrary::Find(q.sprite)) {
                texture = s->texture;
                uvs = SpriteAtlasUvs(q.uvs, s->uvRect);
            }
        }
        UIBatch::DrawQuad(q.corners.data(), uvs.data(), texture, q.color);
        // Has to match the push above, or the clip would also cut whatever is drawn next.
        if (q.clipped) UIBatch::PopClipRect();
    }

    void DrawText(const UiText& t) {
        runs_.resize(t.runCount);  // kept between frames, so the run strings keep their storage
        for (uint32_t i = 0; i < t.runCount; ++i) {
            const UiTextRun& r = list_.runs[t.firstRun + i];
            TextRun& out = runs_[i];
            out.text.assign(r.text);
            out.color = r.color;
            out.size = r.fontSize;
            out.bold = r.bold;
        }
        if (t.clipped) UIBatch::PushClipRect(t.clipRect);
        UIBatch::DrawText(runs_, BoundsOf(t.corners), t.alignment, false);
        if (t.clipped) UIBatch::PopClipRect();
    }

    CanvasDrawList list_;
    std::vector<TextRun> runs_;
};

// Lives at namespace scope because WireEngine hands the engine its address, which has to stay
// valid for as long as the engine uses it.
CanvasPainter painter;

}  // namespace

// Safe to call again: an engine reset drops the pointer source, so tests wire again after it.
void WireEngine() {
    EventSystem::SetPointerSource(SamplePointers);
    // Text is given only the width, the x of the measured size.
    Text::SetMeasurer([](std::string_view text, float size, bool bold) {
        return Font::MeasureText(text, size, bold).x;
    });
    Platform::eventHook = [](const void* e) { HandleSdlEvent(e); };
    Engine::AddSubsystem(&painter, CanvasPainter::kPriority);
}

}  // namespace app
