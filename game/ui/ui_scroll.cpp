// UIScroll: page layout, page tracking, fling and snap.
#include "game/ui/ui_scroll.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_btn.h"
#include "game/economy/unlock_random_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_settings.h"
#include "game/economy/customize_node.h"

#include "engine/core/game_object.h"
#include "game/ui/ui_scroll_dots.h"

namespace game {

// Turns a scroll view into a pager whose pages sit at evenly spaced normalised positions from 0 to
// 1. SetupScroll has to run first, since it fills the page count, the spacing and the position
// table that the other methods read. OnDrag moves currentPage as midpoints are crossed; on release
// OnEndDrag may add one fling step and then tweens to that page's position. Page changes by finger
// go through ChangeCurrentPage, which updates the dots and raises the event, while
// SetPositionOnPage updates only the dots.
HUSHRUN_REGISTER_TYPE(UIScroll)

void UIScroll::Describe(engine::ClassBuilder<UIScroll>& b) {
    b.Field("nodes", &UIScroll::nodes)
        .Field("scrollDots", &UIScroll::scrollDots)
        .Field("scrollSensetivity", &UIScroll::scrollSensetivity);
}

void UIScroll::SetupScroll(int pages) {
    if (pages < 0) pages = 0;
    pagesCount = pages;
    engine::RectTransform* c = content.Get();
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        engine::RectTransform* node = nodes[static_cast<size_t>(i)].Get();
        if (!node || !c) continue;
        if (i < pages) {
            node->SetParent(c, true);
            node->gameObject()->SetActive(true);
        } else {
            node->SetParent(c->parent(), true);
            node->gameObject()->SetActive(false);
        }
    }
    // One page has no distance to the next: position 0 and no paging.
    nodesnPosOffset = pages > 1 ? 1.0f / static_cast<float>(pages - 1) : 0.0f;
    // Half the spacing is how far a drag must go past a page's position before the page turns.
    // With 3 pages the spacing is 0.5 and the half 0.25.
    nodesnPosOffsetHalf = nodesnPosOffset / 2;
    if (UIScrollDots* dots = scrollDots.Get()) dots->SetupDots(pages);
    engine::RectTransform* view = ViewRect();
    float w = view ? view->rect().width : 0;
    if (c) c->SetSizeDelta({w * static_cast<float>(pages), CONTENT_HEIGHT});
    nodesNPosX.assign(static_cast<size_t>(pages), 0.0f);
    // The first page sits half a view in and each next one a whole view further: a view 1080 wide
    // puts three pages at 540, 1620 and 2700 in content 3240 wide. Fractions of a unit are cut
    // off.
    int x = static_cast<int>(w * 0.5f);
    for (int j = 0; j < pages; ++j) {
        nodesNPosX[static_cast<size_t>(j)] = nodesnPosOffset * static_cast<float>(j);
        if (j < static_cast<int>(nodes.size()))
            if (engine::RectTransform* node = nodes[static_cast<size_t>(j)].Get())
                node->SetAnchoredPosition({static_cast<float>(x), 0});
        x += static_cast<int>(w);
    }
    // A smaller page count pulls currentPage back onto the last page, or to 0 when there are none.
    if (currentPage >= pages) currentPage = pages > 0 ? pages - 1 : 0;
}

void UIScroll::SetPositionOnPage(int page) {
    if (page < 0 || page >= pagesCount) page = 0;
    currentPage = page;
    // Killed before the jump, or a running snap would go on pulling towards its old page.
    snap_.Kill();
    float x =
        page < static_cast<int>(nodesNPosX.size()) ? nodesNPosX[static_cast<size_t>(page)] : 0;
    SetNormalizedPosition({x, 0});
    StopMovement();
    if (UIScrollDots* dots = scrollDots.Get()) dots->SetActiveDotInstant(page);
}

void UIScroll::ChangeCurrentPage(int step) {
    // The range isn't checked here: callers test the bounds before stepping.
    currentPage += step;
    if (UIScrollDots* dots = scrollDots.Get()) dots->SetActiveDot(currentPage);
    UIScrollPageChanged.Invoke(currentPage);
}

void UIScroll::OnBeginDrag(engine::PointerEventData& data) {
    ScrollRect::OnBeginDrag(data);
    snap_.Kill();
}

void UIScroll::OnDrag(engine::PointerEventData& data) {
    ScrollRect::OnDrag(data);
    if (pagesCount < 2) return;
    float x = horizontalNormalizedPosition();
    if (x < 0 || x > 1) return;
    // With 3 pages and page 1 current, x above 0.75 turns to page 2 and x below 0.25 to page 0.
    // One event turns at most one page.
    if (x > nodesnPosOffsetHalf + nodesnPosOffset * static_cast<float>(currentPage)) {
        if (currentPage < pagesCount - 1) ChangeCurrentPage(+1);
    } else if (x < nodesnPosOffset * static_cast<float>(currentPage) - nodesnPosOffsetHalf) {
        if (currentPage > 0) ChangeCurrentPage(-1);
    }
}

void UIScroll::OnEndDrag(engine::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    float x = horizontalNormalizedPosition();
    if (x < 0 || x > 1) return;  // over an edge: the scroll view's own return applies
    if (pagesCount >= 2) {
        float v = velocity.x;
        // Positive velocity leads to the previous page, negative to the next. A drag past a
        // midpoint has already moved currentPage, so the fling steps on from there.
        if (v > scrollSensetivity && currentPage > 0)
            ChangeCurrentPage(-1);
        else if (v < -scrollSensetivity && currentPage < pagesCount - 1)
            ChangeCurrentPage(+1);
    }
    float target = currentPage < static_cast<int>(nodesNPosX.size())
                       ? nodesNPosX[static_cast<size_t>(currentPage)]
                       : 0.0f;
    snap_.Kill();
    snap_ = engine::Tweens::To([this] { return normalizedPosition(); },
                               [this](engine::Vector2 p) {
                                   SetNormalizedPosition(p);
                                   // Stopped on each step, so that leftover fling speed doesn't
                                   // move the content against the tween.
                                   StopMovement();
                               },
                               engine::Vector2(target, 0), SNAP_TIME, this)
                .SetEase(engine::Ease::OutSine)
                .SetUpdate(true);
}

}  // namespace game
