// Behaviours of the widget gallery (content/scenes/gallery.json), which shows every canvas widget
// at work: a bar that fills and empties, a paged scroll view and a fading panel.
#include <cmath>

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

// Fills and empties a bar over two seconds.
class GalleryBar : public Behaviour {
    HUSHRUN_TYPE(GalleryBar, Behaviour)
public:
    Ref<Image> bar;
    void Update() override {
        if (Image* i = bar.Get()) i->fillAmount = Mathf::PingPong(Time::time * 0.5f, 1);
    }
    static void Describe(ClassBuilder<GalleryBar>& b) { b.Field("bar", &GalleryBar::bar); }
};

// Eases a canvas group's alpha towards its goal; a button flips the goal.
class GalleryFader : public Behaviour {
    HUSHRUN_TYPE(GalleryFader, Behaviour)
public:
    Ref<CanvasGroup> group;
    float goal = 1;
    void Toggle() { goal = goal > 0.5f ? 0.0f : 1.0f; }
    void Update() override {
        if (CanvasGroup* g = group.Get()) {
            g->alpha = Mathf::MoveTowards(g->alpha, goal, Time::unscaledDeltaTime * 2);
            g->blocksRaycasts = g->alpha > 0.5f;
        }
    }
    static void Describe(ClassBuilder<GalleryFader>& b) {
        b.Field("group", &GalleryFader::group).Field("goal", &GalleryFader::goal);
        b.Method("Toggle", &GalleryFader::Toggle);
    }
};

// A scroll view that snaps to the nearest whole page when let go.
class GalleryPager : public ScrollRect {
    HUSHRUN_TYPE(GalleryPager, ScrollRect)
public:
    int pageCount = 3;
    void OnEndDrag(PointerEventData& data) override {
        ScrollRect::OnEndDrag(data);
        if (pageCount < 2) return;  // nothing to snap between
        float page = std::round(horizontalNormalizedPosition() * float(pageCount - 1));
        SetHorizontalNormalizedPosition(page / float(pageCount - 1));
    }
    static void Describe(ClassBuilder<GalleryPager>& b) {
        b.Field("pageCount", &GalleryPager::pageCount);
    }
};

}  // namespace

HUSHRUN_REGISTER_TYPE(GalleryBar)
HUSHRUN_REGISTER_TYPE(GalleryFader)
HUSHRUN_REGISTER_TYPE(GalleryPager)

}  // namespace engine
