// Filling the canvas draw list from a walk over every root canvas.
#include "engine/ui/canvas_draw_list.h"

#include "engine/ui/canvas.h"
#include "engine/ui/internal/canvas_walk_internal.h"

namespace engine {

// Gathers what the root canvases want drawn into flat arrays linked by index. BuildCanvasDrawList
// empties the list, walks the canvases in draw order and lets visible graphics append their
// records, while commands keeps the order in which quads and texts interleave.
void CanvasDrawList::Clear() {
    quads.clear();
    texts.clear();
    runs.clear();
    commands.clear();
    canvases.clear();
}

void CanvasDrawList::AddQuad(const UiQuad& q) {
    // The size before the push is the index the new quad will get.
    commands.push_back({Kind::Quad, static_cast<uint32_t>(quads.size())});
    quads.push_back(q);
}

void CanvasDrawList::AddText(const UiText& t) {
    commands.push_back({Kind::Text, static_cast<uint32_t>(texts.size())});
    texts.push_back(t);
    // Overrides whatever the caller set: with five runs stored, firstRun is 5, and two AddRun
    // calls then bring runCount to 2.
    texts.back().firstRun = static_cast<uint32_t>(runs.size());
    texts.back().runCount = 0;
}

void CanvasDrawList::AddRun(const UiTextRun& r) {
    runs.push_back(r);
    if (!texts.empty()) ++texts.back().runCount;
}

void BuildCanvasDrawList(CanvasDrawList& out) {
    out.Clear();
    struct Collect {
        CanvasDrawList& list;
        void Graphic(class Graphic& g, const CanvasWalkState& s) {
            if (s.alpha > 0) g.PopulateDrawList(list, s);
        }
    } collect{out};
    for (Canvas* c : Canvas::RootCanvasesInOrder()) {
        CanvasDrawList::CanvasRange range;
        range.sortingOrder = c->sortingOrder;
        range.firstCommand = static_cast<uint32_t>(out.commands.size());
        WalkCanvas(*c, collect);
        // Commands growing from 4 to 7 give a count of 3; a canvas that draws nothing still gets a
        // range, with count 0.
        range.commandCount = static_cast<uint32_t>(out.commands.size()) - range.firstCommand;
        out.canvases.push_back(range);
    }
}

}  // namespace engine
