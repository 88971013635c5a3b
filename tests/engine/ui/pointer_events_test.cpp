// Hit tests, button clicks and drag events driven by pointer samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

using namespace engine;

// One log shared by the probes, the counter and the button listeners, so its order is the order of
// dispatch. It outlives each test and has to be cleared before use.
std::vector<std::string> events;

// Records the drag events it gets as "<object>.<event>".
class DragProbe : public Behaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IPointerClickHandler {
    HUSHRUN_TYPE(DragProbe, Behaviour)
public:
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    // The object's name goes in front so that one log can show which object received the event.
    void Note(const char* e) { events.push_back(gameObject()->name + "." + e); }
};

// A target for persistent calls.
class Counter : public Behaviour {
    HUSHRUN_TYPE(Counter, Behaviour)
public:
    // Takes a single int, to match the integer argument that a persistent call carries.
    void Bump(int by) { events.push_back("Bump " + std::to_string(by)); }
};

// Feeds pointer samples straight into the event system, without running frames, and checks what
// reaches the log.
class PointerEventsTest : public ui_test::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        events.clear();
        canvas = MakeCanvas();
    }
    void Send(Vector2 p, bool pressed, int id = 0) {
        // The list stands for all pointers at that moment: one missing from it counts as released.
        // Press and release are found by comparing with the call before.
        EventSystem::Process(std::vector<PointerSample>{{id, p, pressed}});
    }
    // Press at a, move through the points, release at the last one.
    void Gesture(std::vector<Vector2> path) {
        // The path needs at least one point, because both its front and its back are used. Two
        // equal points give a press, a hold and a release on the spot.
        Send(path.front(), true);
        for (size_t i = 1; i < path.size(); ++i) Send(path[i], true);
        Send(path.back(), false);
    }
    Button* MakeButton(Transform* parent, const char* name, Vector2 centre) {
        // Images are placed relative to the middle of the 1080x1920 canvas, so a centre in screen
        // pixels is shifted by half that size: (540, 960) becomes (0, 0).
        Image* img = MakeImage(parent, name, centre - Vector2(540, 960), {200, 100});
        Button* b = img->gameObject()->AddComponent<Button>();
        // The lambda keeps the pointer and not the text, so the name must outlive the button;
        // string literals do.
        b->onClick.AddListener([name] { events.push_back(std::string(name) + ".onClick"); });
        return b;
    }
    RectTransform* canvas = nullptr;
};

TEST_F(PointerEventsTest, TopmostTargetHonoursOrderGroupsAndRaycastTarget) {
    // Two overlapping images; the later sibling is on top.
    Image* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    Image* front = MakeImage(canvas, "Front", {0, 0}, {200, 200});
    // The edge point is 150 to the right of the middle: outside the front image, which reaches
    // 100, but inside the back one, which reaches 200.
    Vector2 centre(540, 960), edge(540 + 150, 960);
    EXPECT_EQ(EventSystem::RaycastTop(centre), front->gameObject());
    EXPECT_EQ(EventSystem::RaycastTop(edge), back->gameObject());
    EXPECT_EQ(EventSystem::RaycastTop({10, 10}), nullptr);

    // With the flag off the image no longer takes hits and the press falls to the one behind it.
    // It is turned on again because later steps expect it on top of the back image.
    front->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastTop(centre), back->gameObject());
    front->raycastTarget = true;

    // A group that does not block raycasts lets presses through its whole branch, unless a
    // nested group ignores its parents.
    RectTransform* branch = MakeRect(canvas, "Branch", {0, 0}, {1080, 1920});
    Image* inBranch = MakeImage(branch, "InBranch", {0, 0}, {100, 100});
    EXPECT_EQ(EventSystem::RaycastTop(centre), inBranch->gameObject());
    auto* group = branch->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::RaycastTop(centre), front->gameObject());
    auto* inner = inBranch->gameObject()->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    EXPECT_EQ(EventSystem::RaycastTop(centre), inBranch->gameObject());

    // A canvas with a higher sort order wins whatever its creation order.
    RectTransform* overlay = MakeCanvas("Overlay", 5);
    Image* modal = MakeImage(overlay, "Modal", {0, 0}, {50, 50});
    EXPECT_EQ(EventSystem::RaycastTop(centre), modal->gameObject());
    // The order is read at the time of the hit test, so lowering it on a live canvas puts the
    // modal beneath the first one at once.
    overlay->gameObject()->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(EventSystem::RaycastTop(centre), inBranch->gameObject());
    // Inactive objects take nothing.
    inBranch->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTop(centre), front->gameObject());
}

TEST_F(PointerEventsTest, ButtonClicksOnlyWhenReleasedOverItself) {
    // The buttons are 200 by 100, so A spans y from 910 to 1010 and B from 1150 to 1250. They do
    // not overlap, and the outside point hits neither.
    const Vector2 a(540, 960), b(540, 1200), outside(100, 100);
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        bool interactable;
        std::vector<std::string> expected;
    } cases[] = {
        {"press and release", {a, a}, true, {"A.onClick"}},
        {"small wobble", {a, a + Vector2(5, 3), a}, true, {"A.onClick"}},
        {"release outside", {a, outside}, true, {}},
        {"release over another button", {a, b}, true, {}},
        {"press elsewhere, release over it", {b, a}, true, {}},
        {"drag away and back (no drag handler)", {a, outside, a}, true, {"A.onClick"}},
        {"not interactable", {a, a}, false, {}},
    };
    for (const Case& c : cases) {
        // Throws away the objects of the previous case, so the canvas and both buttons have to be
        // made anew before the gesture.
        Engine::Reset();
        events.clear();
        canvas = MakeCanvas();
        Button* buttonA = MakeButton(canvas, "A", a);
        MakeButton(canvas, "B", b);
        buttonA->interactable = c.interactable;
        // A click needs press and release over the same button. What lies between does not matter
        // here, since nothing takes the drag.
        Gesture(c.path);
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

TEST_F(PointerEventsTest, NonInteractableGroupSilencesButtonsBelowIt) {
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 0}, {1080, 1920});
    Button* button = MakeButton(panel, "A", {540, 960});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the parent and the button's own flag is left alone, yet the button must
    // report that it cannot be used.
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Gesture({{540, 960}, {540, 960}});
    EXPECT_TRUE(events.empty());
    // No rebuilding is needed: the button follows the group's state at the next gesture.
    group->interactable = true;
    Gesture({{540, 960}, {540, 960}});
    EXPECT_EQ(events, std::vector<std::string>{"A.onClick"});
}

TEST_F(PointerEventsTest, DragBeginsAtTheThresholdAndTakesTheClickFromAButtonBelow) {
    struct Case {
        float move;
        std::vector<std::string> expected;
    } cases[] = {
        {9, {"A.onClick"}},
        {10, {"List.BeginDrag", "List.Drag", "List.EndDrag"}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        events.clear();
        canvas = MakeCanvas();
        RectTransform* list = MakeRect(canvas, "List", {0, 0}, {1080, 1920});
        // The button has no drag handler of its own, so the drag goes up to the list, which is its
        // parent.
        list->gameObject()->AddComponent<DragProbe>();
        MakeButton(list, "A", {540, 960});
        // The factors 0.6 and 0.8 make the distance moved exactly the given number: 10 becomes (6,
        // 8). Both end points are still over the button, so it is the drag that costs it the click
        // and not leaving it.
        Gesture({{540, 960}, {540 + c.move * 0.6f, 960 + c.move * 0.8f}});
        EXPECT_EQ(events, c.expected) << "moved " << c.move << " px";
    }
}

TEST_F(PointerEventsTest, DraggingObjectKeepsItsOwnClickAndTouchesAreSeparatePointers) {
    Image* knob = MakeImage(canvas, "Knob", {0, 0}, {300, 300});
    knob->gameObject()->AddComponent<DragProbe>();
    // Drag the object itself and come back over it: the press is still its own, so it clicks.
    Gesture({{540, 960}, {600, 960}, {560, 960}});
    // Two moves after the press give two drag events, the first in the same step as the begin
    // event. The click comes before the end of the drag.
    EXPECT_EQ(events, (std::vector<std::string>{"Knob.BeginDrag", "Knob.Drag", "Knob.Drag",
                                                "Knob.Click", "Knob.EndDrag"}));
    events.clear();
    // A second finger lifting elsewhere does not end the first finger's drag; a touch that
    // disappears from the samples is released.
    EventSystem::Process({{1, {540, 960}, true}, {2, {10, 10}, true}});
    // Finger 1 moves 30 pixels, which starts its drag, in the same call in which finger 2 lifts.
    // No end event may appear for finger 1.
    EventSystem::Process({{1, {540, 990}, true}, {2, {10, 10}, false}});
    EXPECT_EQ(events, (std::vector<std::string>{"Knob.BeginDrag", "Knob.Drag"}));
    EventSystem::Process({});
    EXPECT_EQ(events.back(), "Knob.EndDrag");
    // A released touch is forgotten, so its id no longer finds a pointer.
    EXPECT_EQ(EventSystem::GetPointer(1), nullptr);
}

TEST_F(PointerEventsTest, PersistentCallsRunBeforeRuntimeListenersAndBadOnesAreSkipped) {
    // A static initialiser runs once per process, so the method is registered only once even when
    // the test is repeated.
    static const bool registered = [] {
        AddMethod<Counter>("Bump", &Counter::Bump);
        return true;
    }();
    ASSERT_TRUE(registered);
    Button* button = MakeButton(canvas, "A", {540, 960});
    Counter* counter = button->gameObject()->AddComponent<Counter>();
    MethodArgument three;
    three.kind = MethodArgument::Kind::Int;
    three.intValue = 3;
    button->onClick.persistentCalls.push_back({nullptr, "Bump", three});  // target gone: skipped
    button->onClick.persistentCalls.push_back({counter, "NoSuchMethod", {}});  // logged
    button->onClick.persistentCalls.push_back({counter, "Bump", three});
    Gesture({{540, 960}, {540, 960}});
    // The runtime listener was added first, in MakeButton, and still runs after the persistent
    // call. The two bad entries do not stop the good one behind them.
    EXPECT_EQ(events, (std::vector<std::string>{"Bump 3", "A.onClick"}));
}

TEST_F(PointerEventsTest, SamplesComeFromTheInstalledSourceOnEachFrame) {
    MakeButton(canvas, "A", {540, 960});
    std::vector<PointerSample> frames[] = {{{0, {540, 960}, true}}, {{0, {540, 960}, false}}};
    int frame = 0;
    // The lambda uses locals by reference, so it may only be called while this test runs. After
    // the second frame it leaves the list as it was handed over.
    EventSystem::SetPointerSource([&](std::vector<PointerSample>& out) {
        if (frame < 2) out = frames[frame];
        ++frame;
    });
    // The first frame only presses; the click comes with the second frame, which releases.
    Engine::Step();
    EXPECT_TRUE(events.empty());
    Engine::Step();
    EXPECT_EQ(events, std::vector<std::string>{"A.onClick"});
}

}  // namespace

namespace {

using namespace engine;

class GalleryTest : public ui_test::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // Lets scene paths be resolved through the content system, so the test can load a scene
        // file without registering a factory.
        Content::InstallSceneResolver();
    }
    void TearDown() override {
        CanvasTest::TearDown();
        // The resolver is set on the scene manager and not on the fixture, so it is replaced by an
        // empty one to keep it from later tests.
        SceneManager::SetSceneResolver({});
    }
};

TEST_F(GalleryTest, GalleryFileLoadsAndItsFadeButtonFadesThePanel) {
    std::vector<ContentError> errors;
    EXPECT_TRUE(Content::CheckFile("scenes/gallery.json", errors)) << JoinErrors(errors);
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/gallery.json", LoadSceneMode::Single, error))
        << error;
    GameObject* button = GameObject::Find("FadeButton");
    GameObject* panel = GameObject::Find("FadingPanel");
    ASSERT_TRUE(button && panel);
    auto corners = static_cast<RectTransform*>(button->transform())->GetWorldCorners();
    // Corners 0 and 2 are opposite ones, so their average is the middle of the button wherever the
    // file places it.
    Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    // Checked before the press: if something covered the button, the failure would show here and
    // not as a fade that never happened.
    EXPECT_EQ(EventSystem::RaycastTop(centre), button);
    EventSystem::Process({{0, centre, true}});
    EventSystem::Process({{0, centre, false}});
    // Leaves the fade sixty frames to finish before its end value is checked.
    Engine::Run(60);
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0);
    CanvasDrawList list;
    BuildCanvasDrawList(list);
    EXPECT_GT(list.quads.size(), 5u);
}

}  // namespace
