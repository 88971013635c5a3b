// Borders and projected clicks: borders laid along the visible edges of a surface for a known
// camera on two screen shapes (and corners that miss it), and touches projected onto a surface,
// published in a variable and raising their triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "kitbag/procedural/projection_clicker.h"
#include "kitbag/procedural/set_borders.h"
#include "kitbag/triggers/vector2_trigger.h"
#include "kitbag/variables/vector2_variable.h"
#include "support/engine_fixture.h"

namespace {

using namespace kitbag;
using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

// Used as a plain index for the object's layer and shifted into a bit for the masks, so the
// surface matches 1 << 8 and not 1 << 9.
constexpr int SURFACE_LAYER = 8;
// A ray from the camera meets the front face, half of this before the box's centre. For a surface
// at z = 0 that is -0.001, which the 2e-3 tolerances take in.
constexpr float THICKNESS = 0.002f;

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 2e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A main camera at (0, 0, -10) looking along +z (vertical field of view 60 degrees) and a thin
// surface box facing it.
class SurfaceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("surface");
        GameObject* camGo = GameObject::Create("Camera");
        // The tests hand no camera to the components they check, so this tag is what marks it as
        // the main one.
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // The border test changes the resolution, so the portrait size is put back for whatever
        // runs next.
        engine::Screen::SetResolution(540, 960);
        EngineTest::TearDown();
    }
    void MakeSurface(const Vector3& centre, const Vector3& size) {
        GameObject* go = GameObject::Create("Surface");
        go->layer = SURFACE_LAYER;
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->size = size;
        // Hands the new box to the physics world at once, so rays can hit it without waiting for a
        // physics step.
        engine::Physics::SyncTransforms();
    }
    engine::Camera* camera = nullptr;
};

TEST_F(SurfaceTest, BordersLieAlongTheVisibleEdgesOfTheSurface) {
    struct Case {
        const char* what;
        int width, height;
        float surfaceMinX;  // the surface spans x from here to +100
        int mask;
    };
    const Case cases[] = {
        {"portrait", 540, 960, -100, 1 << SURFACE_LAYER},
        {"landscape", 960, 540, -100, 1 << SURFACE_LAYER},
        {"left corners miss", 540, 960, 0, 1 << SURFACE_LAYER},
        {"surface not in the mask", 540, 960, -100, 1 << 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the borders start, because the visible rectangle they follow depends on the
        // screen's shape.
        engine::Screen::SetResolution(c.width, c.height);
        // Centre and width follow from the two x limits: -100 gives centre 0 and width 200, while
        // 0 gives centre 50 and width 100.
        MakeSurface({(c.surfaceMinX + 100) / 2, 0, 0}, {100 - c.surfaceMinX, 100, THICKNESS});
        GameObject* root = GameObject::Create("Borders");
        // Kept inactive so the mask and all five children are in place before the component
        // starts.
        root->SetActive(false);
        root->AddComponent<SetBorders>()->planeMask = c.mask;
        std::vector<engine::Transform*> borders;
        // The first four names follow the corner order used below: each border runs from its own
        // corner to the next, starting at the bottom left. The fifth has no edge to take.
        for (const char* name : {"Bottom", "Right", "Top", "Left", "Spare"}) {
            GameObject* b = GameObject::Create(name);
            b->transform()->SetParent(root->transform());
            // The unusual z scale shows later that the layout leaves the depth alone.
            b->transform()->SetLocalScale({1, 1, 3});
            borders.push_back(b->transform());
        }
        root->SetActive(true);
        engine::Engine::Step();  // Start lays the borders out

        // The visible rectangle at the surface's front face: half sizes from the field of view.
        const float depth = 10 - THICKNESS / 2;
        // Half the 60 degree field of view gives 9.999 * tan(30°), about 5.773. The half width is
        // then about 3.247 in portrait and 10.263 in landscape.
        const float h = depth * std::tan(30 * 0.017453292f);
        const float w = h * static_cast<float>(c.width) / static_cast<float>(c.height);
        const float sx[] = {-1, 1, 1, -1}, sy[] = {-1, -1, 1, 1};
        Vector3 corner[4];
        for (int k = 0; k < 4; ++k) {
            // A corner whose ray misses the surface is expected at the world origin. With the
            // surface starting at x = 0 this happens to both left corners, and with the wrong mask
            // to all four.
            const bool hits = c.mask == (1 << SURFACE_LAYER) && sx[k] * w >= c.surfaceMinX;
            corner[k] = hits ? Vector3(sx[k] * w, sy[k] * h, -THICKNESS / 2) : Vector3();
        }
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(borders[static_cast<size_t>(i)]->gameObject()->name);
            const engine::Transform* b = borders[static_cast<size_t>(i)];
            // The index wraps, so the Left border runs from the top left corner back to the bottom
            // left one.
            const Vector3 cur = corner[i], next = corner[(i + 1) % 4];
            const Vector3 edge = next - cur;
            const float length = edge.magnitude();
            // The x scale is twice the edge's length. The portrait bottom edge is about 6.495
            // long, which gives about 12.989.
            EXPECT_NEAR(b->localScale().x, 2 * length, 2e-3f);
            EXPECT_FLOAT_EQ(b->localScale().y, 1);
            EXPECT_FLOAT_EQ(b->localScale().z, 3);
            // Along the edge, tipped 30 degrees about it: its up leans towards +z.
            const float c30 = std::cos(30 * 0.017453292f), s30 = std::sin(30 * 0.017453292f);
            // When both ends of an edge miss, they share the origin and the edge has no direction.
            // Dividing by its length would then fail, so the rotation is not compared.
            if (length > 1e-3f) {
                const Vector3 dir = edge / length;
                ExpectNear(b->right(), dir);
                // Turning the edge a quarter turn anticlockwise in the screen plane points
                // inwards. For the bottom edge that is (0, 1, 0), and the tip makes it about (0,
                // 0.866, 0.5).
                ExpectNear(b->up(), Vector3(-dir.y, dir.x, 0) * c30 + Vector3(0, 0, s30));
            }
            // The border's centre lies half a unit down its own up axis from the middle of the
            // edge. The portrait bottom border is therefore centred near (0, -6.206, -0.251).
            ExpectNear(b->position(), (cur + next) / 2 - b->up() * 0.5f);
        }
        ExpectNear(borders[4]->position(), Vector3());  // no fifth corner: left alone
        engine::Engine::Reset();  // a fresh world (camera, no surface) for the next case
        // The reset removed the old camera, so SetUp makes another and renews the pointer. It runs
        // after the last case too, which leaves TearDown a normal world.
        SetUp();
    }
}

// Records the raises of the clicker's triggers with their positions.
class Recorder : public engine::Behaviour {
    HUSHRUN_TYPE(Recorder, engine::Behaviour)
public:
    // The position is copied during the raise, because the same trigger is used again and may
    // carry another position by the time the log is checked.
    void OnBegan() { log.push_back({"began", began->Position()}); }
    void OnEnded() { log.push_back({"ended", ended->Position()}); }
    struct Entry {
        std::string what;
        Vector2 pos;
    };
    std::vector<Entry> log;
    // Plain pointers to the fixture's triggers, set in its SetUp. The recorder does not own them.
    Vector2Trigger* began = nullptr;
    Vector2Trigger* ended = nullptr;
};

// Touches are queued as input events, and the next Step lets the clicker project them onto the
// surface, write the cursor variable and raise its triggers. The triggers and the variable belong
// to the fixture, so a test can read them directly, and the recorder keeps the order and positions
// of the raises.
class ClickerTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        // The triggers are plain members here and not loaded assets, so the loading call is made
        // by hand, before callbacks are added.
        began.OnLoaded();
        ended.OnLoaded();
        recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();
        recorder->began = &began;
        recorder->ended = &ended;
        began.AddCallback(recorder, Trigger::RaiseFunction::Bind<&Recorder::OnBegan>(recorder));
        ended.AddCallback(recorder, Trigger::RaiseFunction::Bind<&Recorder::OnEnded>(recorder));
    }
    // The fields are filled in after the component is added, which is in time because no frame
    // runs until a test calls Step.
    ProjectionClicker* MakeClicker(ProjectionClicker::Axis axis) {
        auto* c = GameObject::Create("Clicker")->AddComponent<ProjectionClicker>();
        c->axis = axis;
        c->planeMask = 1 << SURFACE_LAYER;
        c->distance0 = 1;
        c->distanceMax = 50;
        c->onBegan = &began;
        c->onEnded = &ended;
        c->cursorTarget = &cursor;
        return c;
    }
    // Works the other way round from the clicker: it turns a world point into the pixel whose ray
    // leads back to it. Depth is dropped, since a touch has only x and y.
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Only queues the event. Several calls before one Step therefore land in the same frame.
    static void Touch(InputEvent::Type type, int finger, const Vector2& at) {
        engine::Input::QueueEvent(InputEvent::Touch(type, finger, at));
    }
    Vector2Trigger began, ended;
    Vector2Variable cursor;
    Recorder* recorder = nullptr;
};

TEST_F(ClickerTest, PublishesTheHitInTheAxesOfItsMode) {
    // At z = 4 the point's height, 3, and its depth, 4, differ, so the result shows which of the
    // two axes was published as y.
    MakeSurface({0, 0, 4}, {100, 100, THICKNESS});
    struct Case {
        ProjectionClicker::Axis axis;
        Vector2 published;
    };
    for (const Case& c :
         {Case{ProjectionClicker::Axis::XY, {2, 3}}, Case{ProjectionClicker::Axis::XZ, {2, 4}},
          Case{ProjectionClicker::Axis::Cam_Perpendicular, {2, 4}}}) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        ProjectionClicker* clicker = MakeClicker(c.axis);
        Touch(InputEvent::Type::TouchDown, 0, ScreenOf({2, 3, 4}));
        engine::Engine::Step();
        EXPECT_NEAR(cursor.value.x, c.published.x, 2e-3f);
        EXPECT_NEAR(cursor.value.y, c.published.y, 2e-3f);
        Touch(InputEvent::Type::TouchUp, 0, ScreenOf({2, 3, 4}));
        engine::Engine::Step();
        engine::Engine::Step();  // the touch is gone
        // Removed at once, so that the next case has a single clicker writing to the shared
        // cursor.
        engine::DestroyImmediate(clicker->gameObject());
    }
}

TEST_F(ClickerTest, WithoutATouchTheCursorIsZeroAndNothingIsRaised) {
    MakeSurface({0, 0, 0}, {100, 100, THICKNESS});
    MakeClicker(ProjectionClicker::Axis::XY);
    for (int frame = 0; frame < 3; ++frame) {
        // Filled with another value before each frame, so a zero afterwards must have been written
        // in that frame.
        cursor.value = {5, 5};
        engine::Engine::Step();
        EXPECT_EQ(cursor.value.x, 0.0f);
        EXPECT_EQ(cursor.value.y, 0.0f);
    }
    EXPECT_TRUE(recorder->log.empty());
}

TEST_F(ClickerTest, BeganAndEndedInOneFrameRaiseBothInTouchOrder) {
    MakeSurface({0, 0, 0}, {100, 100, THICKNESS});
    struct Case {
        ProjectionClicker::Axis axis;
        bool screenPositions;  // else the projected first touch
    };
    const Vector2 first = ScreenOf({-1, 2, 0}), second = ScreenOf({3, -1, 0});
    for (const Case& c : {Case{ProjectionClicker::Axis::XY, false},
                          Case{ProjectionClicker::Axis::Cam_Perpendicular, true}}) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        recorder->log.clear();
        ProjectionClicker* clicker = MakeClicker(c.axis);
        Touch(InputEvent::Type::TouchDown, 0, first);
        engine::Engine::Step();
        // The first finger lifts and the second lands before the same Step, so this frame holds an
        // end and a beginning. The earlier frame has already logged the first "began".
        Touch(InputEvent::Type::TouchUp, 0, first);
        Touch(InputEvent::Type::TouchDown, 1, second);
        engine::Engine::Step();

        // Stops the test on a wrong count, because the loop below indexes all three entries.
        ASSERT_EQ(recorder->log.size(), 3u);
        const char* order[] = {"began", "ended", "began"};
        // In XY mode a raise carries the projection of the frame's first touch, so even the second
        // finger's "began" reports (-1, 2) and not (3, -1). The camera mode gives each finger its
        // own screen position.
        const Vector2 want[] = {c.screenPositions ? first : Vector2(-1, 2),
                                c.screenPositions ? first : Vector2(-1, 2),
                                c.screenPositions ? second : Vector2(-1, 2)};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(recorder->log[i].what, order[i]) << i;
            EXPECT_NEAR(recorder->log[i].pos.x, want[i].x, 2e-3f) << i;
            EXPECT_NEAR(recorder->log[i].pos.y, want[i].y, 2e-3f) << i;
        }
        // Lifts the remaining finger and lets two frames pass, so no touch is left over for the
        // next case.
        Touch(InputEvent::Type::TouchUp, 1, second);
        engine::Engine::Step();
        engine::Engine::Step();
        engine::DestroyImmediate(clicker->gameObject());
    }
}

TEST_F(ClickerTest, AnUnsetTriggerIsSkippedAndAMissIsZero) {
    // The surface reaches only from -1 to 1 in x and y, so the press at (5, 5) misses it and the
    // lift at (0.5, 0.5) hits.
    MakeSurface({0, 0, 0}, {2, 2, THICKNESS});
    ProjectionClicker* clicker = MakeClicker(ProjectionClicker::Axis::XY);
    // The recorder still listens to this trigger, so a raise from anywhere would show up in the
    // log.
    clicker->onBegan.Reset();
    Touch(InputEvent::Type::TouchDown, 0, ScreenOf({5, 5, 0}));  // beside the small surface
    engine::Engine::Step();
    EXPECT_EQ(cursor.value.x, 0.0f);
    EXPECT_EQ(cursor.value.y, 0.0f);
    Touch(InputEvent::Type::TouchUp, 0, ScreenOf({0.5f, 0.5f, 0}));
    engine::Engine::Step();
    // One entry means the press was handled without its trigger and did not keep the later "ended"
    // from being raised.
    ASSERT_EQ(recorder->log.size(), 1u);
    EXPECT_EQ(recorder->log[0].what, "ended");
    // The position is where the finger lifted, not where it first went down.
    EXPECT_NEAR(recorder->log[0].pos.x, 0.5f, 2e-3f);
}

}  // namespace
