// The widget gallery: a scene built in code that shows every canvas widget at work (buttons, a
// filled bar, rich text, a paged horizontal scroll view, a fading panel). Load it by the name
// "gallery".
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Fills and empties a bar over two seconds.
class GalleryBar : public Behaviour {
    HUSHRUN_TYPE(GalleryBar, Behaviour)
public:
    Ref<Image> bar;
    void Update() override {
        // The value climbs from 0 to 1 in two seconds and falls back in the next two: time 1 gives
        // 0.5, time 2 gives 1, time 3 gives 0.5 again.
        if (Image* i = bar.Get()) i->fillAmount = Mathf::PingPong(Time::time * 0.5f, 1);
    }
};

// Eases a canvas group's alpha towards its goal; a button flips the goal.
class GalleryFader : public Behaviour {
    HUSHRUN_TYPE(GalleryFader, Behaviour)
public:
    Ref<CanvasGroup> group;
    float goal = 1;
    // Only the goal changes here; Update moves the alpha. A press in mid-fade therefore turns the
    // fade round from the current alpha, without a jump.
    void Toggle() { goal = goal > 0.5f ? 0.0f : 1.0f; }
    void Update() override {
        if (CanvasGroup* g = group.Get()) {
            // At 2 per second a full fade lasts half a second. Unscaled time keeps it running
            // while the game's time scale is 0.
            g->alpha = Mathf::MoveTowards(g->alpha, goal, Time::unscaledDeltaTime * 2);
            // Follows the alpha reached, not the goal: fading out from 1, the panel stops blocking
            // after about a quarter of a second, at 0.5.
            g->blocksRaycasts = g->alpha > 0.5f;
        }
    }
};

// A scroll view that snaps to the nearest whole page when let go.
class GalleryPager : public ScrollRect {
    HUSHRUN_TYPE(GalleryPager, ScrollRect)
public:
    // Must match the pages laid out in the content and be at least 2, since OnEndDrag divides by
    // pageCount - 1.
    int pageCount = 3;
    void OnEndDrag(PointerEventData& data) override {
        ScrollRect::OnEndDrag(data);
        // With three pages the stops are 0, 0.5 and 1. Letting go at 0.6 gives 0.6 * 2 = 1.2,
        // rounded to page 1, which is set as 1 / 2 = 0.5. The base class ends its drag first, so
        // the snap has the last word on the position.
        float page = std::round(horizontalNormalizedPosition() * float(pageCount - 1));
        SetHorizontalNormalizedPosition(page / float(pageCount - 1));
    }
};

HUSHRUN_REGISTER_TYPE(GalleryBar)
HUSHRUN_REGISTER_TYPE(GalleryFader)
HUSHRUN_REGISTER_TYPE(GalleryPager)

RectTransform* Box(Transform* parent, const char* name, Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

Text* Label(Transform* parent, const std::string& text, int size) {
    RectTransform* rt = RectTransform::Create("Label", parent);
    // Anchors on opposite corners with a zero size delta make the label cover its parent, whatever
    // size that has.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::black;
    // The label lies over its parent, so it must not take the pointer from, say, the button image
    // beneath it.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(Transform* parent, const char* name, Vector2 position, const std::string& text) {
    RectTransform* rt = Box(parent, name, position, {420, 140});
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->sprite.id = "ui/button";
    Label(rt, text, 48);
    return rt->gameObject()->AddComponent<Button>();
}

// Builds from the root down, as each Create needs its parent, and adds the animating components
// once the image or group they drive exists.
void BuildGallery(Scene scene) {
    GameObject* root = GameObject::Create("Canvas", scene, RectTransform::StaticType());
    root->layer = 5;
    Transform* canvas = root->transform();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;

    Text* title = Label(Box(canvas, "Title", {0, 780}, {1000, 120}), "", 64);
    title->text = "<b>Widget</b> <color=#E0402AFF>gallery</color> <size=40>(drag the pages)</size>";

    // A bar that fills and empties, and a radial gauge beside it.
    RectTransform* barBack = Box(canvas, "BarBack", {-150, 560}, {600, 60});
    barBack->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f, 1);
    RectTransform* barFill = Box(barBack, "BarFill", {0, 0}, {600, 60});
    Image* fill = barFill->gameObject()->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->color = Color(0.3f, 0.8f, 0.3f, 1);
    Image* gauge =
        Box(canvas, "Gauge", {330, 560}, {160, 160})->gameObject()->AddComponent<Image>();
    gauge->type = Image::Type::Filled;
    gauge->fillMethod = Image::FillMethod::Radial360;
    // This component sits on the root and the next on the gauge itself; each drives only the image
    // in its `bar`. Both read the same clock, so bar and gauge fill in step.
    auto* animator = root->AddComponent<GalleryBar>();
    animator->bar = fill;
    auto* gaugeAnimator = gauge->gameObject()->AddComponent<GalleryBar>();
    gaugeAnimator->bar = gauge;

    // Three pages side by side in a masked horizontal scroll view.
    RectTransform* view = Box(canvas, "Pager", {0, 100}, {900, 600});
    view->gameObject()->AddComponent<Image>()->color = Color(0.9f, 0.9f, 0.9f, 1);
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = RectTransform::Create("Content", view);
    // Anchored to the view's left edge over its full height, with the pivot on the left, so x runs
    // rightwards from that edge. The width of 2700 is three view widths of 900.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({2700, 0});
    const Color pageColors[3] = {Color(1, 0.8f, 0.6f, 1), Color(0.6f, 0.8f, 1, 1),
                                 Color(0.7f, 1, 0.7f, 1)};
    for (int i = 0; i < 3; ++i) {
        RectTransform* page = RectTransform::Create("Page" + std::to_string(i + 1), content);
        page->SetAnchors({0, 0}, {0, 1});
        page->SetPivot({0, 0.5f});
        // Each page sits in a slot of 900 with a margin of 10 all round: 880 wide, 20 less than
        // the content's height, and starting at x = 10, 910 and 1810. A new slot width must also
        // go into the content's width.
        page->SetSizeDelta({880, -20});
        page->SetAnchoredPosition({10 + 900.0f * i, 0});
        page->gameObject()->AddComponent<Image>()->color = pageColors[i];
        Label(page, "Page " + std::to_string(i + 1), 72)->raycastTarget = false;
    }
    auto* pager = view->gameObject()->AddComponent<GalleryPager>();
    pager->content = content;
    pager->vertical = false;

    // A panel that fades out and in, toggled by a button.
    RectTransform* panel = Box(canvas, "FadingPanel", {0, -450}, {900, 300});
    panel->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.3f, 0.6f, 1);
    Label(panel, "<color=#FFFFFFFF>I fade</color>", 56);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* fader = root->AddComponent<GalleryFader>();
    fader->group = group;
    GalleryFader* faderRef = fader;
    // The listener holds a checked handle, not the raw pointer, because the button may outlive the
    // fader; a click then does nothing.
    Ref<GalleryFader> faderHandle = faderRef;
    MakeButton(canvas, "FadeButton", {-230, -750}, "Fade")->onClick.AddListener([faderHandle] {
        if (GalleryFader* f = faderHandle.Get()) f->Toggle();
    });
    Button* disabled = MakeButton(canvas, "DisabledButton", {230, -750}, "Disabled");
    disabled->interactable = false;
}

// The initialiser runs at program start and only registers the factory; the scene is built when it
// is loaded. The bool exists to give the lambda a variable to initialise.
[[maybe_unused]] const bool galleryRegistered = [] {
    SceneManager::RegisterSceneFactory("gallery", BuildGallery);
    return true;
}();

}  // namespace

}  // namespace engine
