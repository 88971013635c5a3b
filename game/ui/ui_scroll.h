// UIScroll: a horizontal pager on the engine's scroll view. Equal pages side by side; the page
// changes (and is announced) as soon as a drag crosses the middle between two pages; a fling
// turns the page; lifting the finger snaps onto the page in 0.35 s.
//
// A pager of one page (or none) has no distance between pages: it stays at position 0, never
// pages and snaps back to 0.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"

namespace game {

class UIScrollDots;

class UIScroll : public engine::ScrollRect {
    HUSHRUN_TYPE(UIScroll, engine::ScrollRect)

public:
    // The page objects in page order; more may exist than are used.
    std::vector<engine::Ref<engine::RectTransform>> nodes;
    engine::Ref<UIScrollDots> scrollDots;
    // Fling threshold on the horizontal velocity (content units per second).
    float scrollSensetivity = 800;
    int currentPage = 0;
    int pagesCount = 0;
    // The new page of any pager.
    static inline engine::Event<int> UIScrollPageChanged;
    // Normalised horizontal position of each page.
    std::vector<float> nodesNPosX;
    float nodesnPosOffset = 0;
    float nodesnPosOffsetHalf = 0;

    // Lays out `pages` pages: the first ones of `nodes` go into the content, the rest are parked
    // beside it, hidden.
    void SetupScroll(int pages);
    // Jumps onto a page (dot at once, no event).
    void SetPositionOnPage(int page);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    // The running snap, if any.
    bool IsSnapping() const { return snap_.IsActive(); }

    static void Describe(engine::ClassBuilder<UIScroll>& b);

private:
    static constexpr float CONTENT_HEIGHT = 590;
    static constexpr float SNAP_TIME = 0.35f;

    void ChangeCurrentPage(int step);
    engine::TweenHandle snap_;
};

}  // namespace game
