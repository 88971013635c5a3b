// DDraw: lifetimes of filed shapes, nodes that go away, the shapes that reach the engine's debug
// lines, ray-cast colours and results, end-point forms and recorded number curves.
#include "kitbag/utils/d_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider2d.h"
#include "engine/render/debug_draw.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

namespace {

using engine::Color;
using engine::Debug;
using engine::GameObject;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;
using kitbag::DDraw;

constexpr float kEps = 1e-4f;

bool Near(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude() < kEps;
}
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < kEps && std::abs(a.g - b.g) < kEps && std::abs(a.b - b.b) < kEps &&
           std::abs(a.a - b.a) < kEps;
}

// The static DDraw calls file shapes into the one component made here; a frame then turns them
// into debug lines. Tests therefore file, run Frame and compare what it answers, and look into
// draw for the lists kept between frames.
class DDrawTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("ddraw");
        draw = GameObject::Create("ddraw")->AddComponent<DDraw>();
        // One frame first, so the frame step (and the one-frame default time) is set.
        Frame();
    }
    // Runs one frame and answers the debug lines its late pass drew.
    static std::vector<Debug::Line> Frame() {
        // Cleared first so the answer holds the lines of this frame alone.
        Debug::Clear();
        engine::Engine::Step();
        return Debug::lines();
    }
    // Centred on pos: a unit box at z = 5 has its near face at 4.5, the distance several checks
    // below rest on. The object belongs to the scene; the collider is returned for comparing with
    // hits.
    static engine::BoxCollider* Box(const Vector3& pos, const Vector3& size = Vector3::one) {
        GameObject* go = GameObject::Create("box");
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->size = size;
        return c;
    }
    // Lifetimes in the tests are given as multiples of this, so they can be counted in passes
    // whatever the frame rate.
    static float Step() { return static_cast<float>(engine::Engine::frameStep); }

    DDraw* draw = nullptr;
};

// The counts fit a shape that is drawn while its time is not negative and loses one step per pass.
// So 2.5 steps give passes at 2.5, 1.5 and 0.5, and exactly 2 give passes at 2, 1 and 0: three
// each. Time 0 still gets one pass.
TEST_F(DDrawTest, ShapesLiveUntilTheirTimeRunsBelowZero) {
    struct Case {
        const char* name;
        std::function<void()> file;
        int passesDrawn;
    };
    const Case cases[] = {
        {"time 0 is drawn once", [] { DDraw::DrawLine(Vector3::zero, Vector3::one, 0.0f); }, 1},
        {"one-frame default", [] { DDraw::DrawLine(Vector3::zero, Vector3::one); }, 1},
        {"two and a half frames",
         [] { DDraw::DrawLine(Vector3::zero, Vector3::one, 2.5f * Step()); }, 3},
        {"exactly two frames", [] { DDraw::DrawLine(Vector3::zero, Vector3::one, 2.0f * Step()); },
         3},
        {"negative time never drawn", [] { DDraw::DrawLine(Vector3::zero, Vector3::one, -1.0f); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one list, which shrinks by one in each: from 10 to 9 after the first,
        // down to 5 after the fifth.
        const size_t before = draw->objects.size();
        c.file();
        // The first filing grows the list by ten; later ones reuse its first empty slot.
        ASSERT_EQ(draw->objects.size(), before == 0 ? 10u : before);
        ASSERT_NE(draw->objects[0], nullptr);
        int drawn = 0;
        for (int pass = 0; pass < 6; ++pass) {
            size_t lines = Frame().size();
            EXPECT_LE(lines, 1u);
            if (lines == 1) {
                // The two are equal only when each earlier pass drew the line; a gap would leave
                // drawn behind.
                EXPECT_EQ(drawn, pass) << "drawn in consecutive passes from the first";
                ++drawn;
            }
        }
        EXPECT_EQ(drawn, c.passesDrawn);
        // Removal takes the slot out, so the list is one shorter and holds only empty slots.
        EXPECT_EQ(draw->objects.size(), (before == 0 ? 10u : before) - 1);
        EXPECT_EQ(std::count(draw->objects.begin(), draw->objects.end(), nullptr),
                  static_cast<std::ptrdiff_t>(draw->objects.size()));
    }
}

TEST_F(DDrawTest, DrawingsRetireWhileTheGameIsPaused) {
    engine::Time::timeScale = 0;
    Frame();  // the one-frame default now follows the unscaled step
    DDraw::DrawLine(Vector3::zero, Vector3::one, 2.5f * Step());
    int drawn = 0;
    for (int pass = 0; pass < 6; ++pass) drawn += static_cast<int>(Frame().size());
    EXPECT_EQ(drawn, 3) << "counted on unscaled time, as when running";

    // A paused minute of a hundred one-frame casts a frame holds a frame's worth, no more.
    Box({0, 0, 5});
    engine::Physics::SyncTransforms();
    size_t most = 0;
    // A hit files two lines, one up to the box and one beyond, so 100 casts file 200 shapes. If
    // they did not retire while time stands still, 120 frames would pile up 24,000.
    for (int frame = 0; frame < 120; ++frame) {
        for (int i = 0; i < 100; ++i) {
            RaycastHit hit;
            DDraw::Raycast(Vector3::zero, Vector3::forward, hit, 10.0f, -5);
        }
        Frame();
        most = std::max(
            most, static_cast<size_t>(std::count_if(draw->objects.begin(), draw->objects.end(),
                                                    [](auto* o) { return o != nullptr; })));
    }
    EXPECT_LE(most, 200u);
}

TEST_F(DDrawTest, RemovalKeepsTheOrderOfTheOthersAndSlotsAreReused) {
    // The x of the end point labels each line: 1 and 3 have time 0 and go, 2 and 4 last. Removal
    // closes the gaps, moving 2 to slot 0 and 4 to slot 1, with the empty slots behind them.
    DDraw::DrawLine(Vector3::zero, Vector3(1, 0, 0), 0.0f);
    DDraw::DrawLine(Vector3::zero, Vector3(2, 0, 0), 10.0f);
    DDraw::DrawLine(Vector3::zero, Vector3(3, 0, 0), 0.0f);
    DDraw::DrawLine(Vector3::zero, Vector3(4, 0, 0), 10.0f);
    Frame();
    Frame();
    ASSERT_EQ(draw->objects.size(), 8u) << "two of ten removed";
    EXPECT_EQ(draw->objects[0]->toPos.x, 2);
    EXPECT_EQ(draw->objects[1]->toPos.x, 4);
    EXPECT_EQ(draw->objects[2], nullptr);
    // The next filing takes the first empty slot; the pass walks from the last index down.
    DDraw::DrawLine(Vector3::zero, Vector3(5, 0, 0), 10.0f);
    EXPECT_EQ(draw->objects[2]->toPos.x, 5);
    std::vector<Debug::Line> lines = Frame();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].end.x, 5);
    EXPECT_EQ(lines[1].end.x, 4);
    EXPECT_EQ(lines[2].end.x, 2);
}

TEST_F(DDrawTest, LinesFollowTheirNodesAndAreDroppedWhenANodeIsGone) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetPosition({1, 0, 0});
    // A quarter turn about y takes local z to world x, so the local start (0, 0, 2) becomes (2, 0,
    // 0) and, with the node at x = 1, lands at (3, 0, 0).
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    b->transform()->SetPosition({0, 0, 5});
    DDraw::DrawLine(a->transform(), Vector3(0, 0, 2), b->transform(), Vector3(0, 1, 0), 10.0f);
    std::vector<Debug::Line> lines = Frame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].start, Vector3(3, 0, 0))) << "local start turned by the node";
    EXPECT_TRUE(Near(lines[0].end, Vector3(0, 1, 5)));
    EXPECT_TRUE(Near(lines[0].color, DDraw::defaultColorLine));
    // The engine's line ends with the frame because the shape is drawn afresh in each pass; the 10
    // s belong to the filed shape.
    EXPECT_FLOAT_EQ(lines[0].expires - engine::Time::unscaledTime, Step())
        << "line lasts one frame";

    b->transform()->SetPosition({0, 0, 7});
    lines = Frame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].end, Vector3(0, 1, 7)));

    // Losing one of the two nodes is enough, though a still exists and most of the 10 s are left.
    engine::DestroyImmediate(b);
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(std::all_of(draw->objects.begin(), draw->objects.end(),
                            [](auto* o) { return o == nullptr; }));
}

// Three axes through the centre, four edges from the top, four from the bottom and four round the
// middle make 3 + 4 + 4 + 4 = 15.
TEST_F(DDrawTest, APointIsFifteenLinesOfAnOctahedron) {
    const Vector3 p(1, 2, 3);
    DDraw::DrawPoint(p, Color::red, 1.0f);
    std::vector<Debug::Line> lines = Frame();
    ASSERT_EQ(lines.size(), 15u);
    const float s = DDraw::pointSize;
    const Vector3 r = p + Vector3(s, 0, 0), l = p - Vector3(s, 0, 0);
    const Vector3 u = p + Vector3(0, s, 0), d = p - Vector3(0, s, 0);
    const Vector3 f = p + Vector3(0, 0, s), b = p - Vector3(0, 0, s);
    // Compared by index, so the order and direction of drawing count as well as the shape.
    const std::pair<Vector3, Vector3> expected[] = {
        {l, r}, {d, u}, {b, f}, {u, l}, {u, r}, {u, f}, {u, b}, {d, l},
        {d, r}, {d, f}, {d, b}, {l, f}, {l, b}, {r, f}, {r, b},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(lines[i].start, expected[i].first));
        EXPECT_TRUE(Near(lines[i].end, expected[i].second));
        EXPECT_TRUE(Near(lines[i].color, Color::red));
    }
}

TEST_F(DDrawTest, ArrowsAndDirectionsAreALineAndAHeadOfEight) {
    GameObject* node = GameObject::Create("node");
    node->transform()->SetPosition({0, 1, 0});
    node->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    struct Case {
        const char* name;
        std::function<void()> file;
        Vector3 start, end;
        // Both are measured back from the tip: length to the base the wings stand on, cavity to
        // the point where the inner lines start.
        float length, cavity;
        Color color;
    };
    // A direction is drawn directionLength long whatever the vector's own length, here 5. In the
    // second row the node's quarter turn takes z to x. In the third the direction stays on z, but
    // the local start (0, 0, 1) is still turned, to (1, 0, 0), and with the node at y = 1 gives
    // (1, 1, 0).
    const Case cases[] = {
        {"arrow", [] { DDraw::DrawArrow(Vector3::zero, Vector3(0, 0, 4)); }, Vector3::zero,
         Vector3(0, 0, 4), DDraw::arrowLength, DDraw::arrowCavity, DDraw::defaultColorArrow},
        {"direction turned by its node",
         [node] { DDraw::DrawDirection(Vector3(0, 0, 5), node->transform()); }, Vector3(0, 1, 0),
         Vector3(DDraw::directionLength, 1, 0), DDraw::directionArrowLength,
         DDraw::directionArrowCavity, DDraw::defaultColorDirection},
        {"direction not turned in the full form",
         [node] {
             DDraw::DrawDirection(Vector3(0, 0, 5), node->transform(), Vector3(0, 0, 1), false,
                                  Color::blue, 1.0f);
         },
         Vector3(1, 1, 0), Vector3(1, 1, DDraw::directionLength), DDraw::directionArrowLength,
         DDraw::directionArrowCavity, Color::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.file();
        std::vector<Debug::Line> lines = Frame();
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_TRUE(Near(lines[0].start, c.start));
        EXPECT_TRUE(Near(lines[0].end, c.end));
        const Vector3 fwd = (c.end - c.start).normalized();
        const Vector3 base = c.end - fwd * c.length;
        const Vector3 cavity = c.end - fwd * c.cavity;
        for (int i = 1; i < 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Near(lines[i].start, i <= 4 ? c.end : cavity));
            const Vector3 wing = lines[i].end - base;
            EXPECT_NEAR(wing.magnitude(), DDraw::arrowHeight, kEps);
            EXPECT_NEAR(Vector3::Dot(wing, fwd), 0, kEps) << "wings stand square to the shaft";
            EXPECT_TRUE(Near(lines[i].end, lines[i <= 4 ? i + 4 : i - 4].end));
            EXPECT_TRUE(Near(lines[i].color, c.color));
        }
        // Opposite wings: up and down, right and left.
        EXPECT_TRUE(Near(lines[1].end - base, base - lines[3].end));
        EXPECT_TRUE(Near(lines[2].end - base, base - lines[4].end));
        // An extra pass between the rows, so a shape of this one is not counted in the next.
        Frame();
    }
}

// One line as expected in a ray-cast drawing.
struct Seg {
    Vector3 start, end;
    Color color;
};

TEST_F(DDrawTest, RayCastsDrawTheirResultInTheFormsColours) {
    Box({0, 0, 5});  // near face at z = 4.5
    const Color blue = Color::blue, green = Color::green, pink = Color(1, 0.5f, 0.5f, 1);
    // The form with one colour uses these for the rest: full yellow for a miss, faint yellow for
    // the part beyond the hit.
    const Color yellow(1, 1, 0, 1), yellowFaint(1, 1, 0, 0.05f);
    const Vector3 o = Vector3::zero, fwd(0, 0, 1), upDir(0, 1, 0);
    const int mask = engine::LayerMask::kDefaultRaycastLayers;
    struct Case {
        const char* name;
        std::function<bool()> cast;
        bool hit;
        std::vector<Seg> lines;
    };
    // With two colours the second serves both the miss and the part beyond a hit. In the
    // unnormalised row the hit distance 4.5 and the range 10 are multiplied by the direction (0,
    // 0, 2), so the lines reach z = 9 and z = 20 although the box's face is at 4.5.
    const Case cases[] = {
        {"default miss",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, upDir, h, 10.0f, mask);
         },
         false,
         {{o, Vector3(0, 10, 0), DDraw::defaultColorRaycastMiss}}},
        {"default hit",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, fwd, h, 10.0f, mask);
         },
         true,
         {{o, Vector3(0, 0, 4.5f), DDraw::defaultColorRaycast},
          {Vector3(0, 0, 4.5f), Vector3(0, 0, 10), DDraw::defaultColorRaycastAfterHit}}},
        {"colorHit blue, miss",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, upDir, h, 10.0f, mask, blue);
         },
         false,
         {{o, Vector3(0, 10, 0), yellow}}},
        {"colorHit blue, hit",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, fwd, h, 10.0f, mask, blue);
         },
         true,
         {{o, Vector3(0, 0, 4.5f), blue}, {Vector3(0, 0, 4.5f), Vector3(0, 0, 10), yellowFaint}}},
        {"colorHit blue without mask",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, fwd, h, 10.0f, blue, 0.0f);
         },
         true,
         {{o, Vector3(0, 0, 4.5f), blue}, {Vector3(0, 0, 4.5f), Vector3(0, 0, 10), yellowFaint}}},
        {"hit and miss colours, hit",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, fwd, h, 10.0f, mask, blue, green);
         },
         true,
         {{o, Vector3(0, 0, 4.5f), blue}, {Vector3(0, 0, 4.5f), Vector3(0, 0, 10), green}}},
        {"hit and miss colours, miss",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, upDir, h, 10.0f, mask, blue, green, 0.0f);
         },
         false,
         {{o, Vector3(0, 10, 0), green}}},
        {"direction drawn unnormalised",
         [&] {
             RaycastHit h;
             return DDraw::Raycast(o, fwd * 2, h, 10.0f, mask);
         },
         true,
         {{o, Vector3(0, 0, 9), DDraw::defaultColorRaycast},
          {Vector3(0, 0, 9), Vector3(0, 0, 20), DDraw::defaultColorRaycastAfterHit}}},
        {"cast without a hit record",
         [&] { return DDraw::Raycast(o, fwd, 3.0f, mask); },
         false,
         {{o, Vector3(0, 0, 3), DDraw::defaultColorRaycastMiss}}},
        {"P family: colorPoint then colorHit",
         [&] {
             RaycastHit h;
             // Here the first colour is the point's and the second the ray's, so blue moves one
             // place along compared with Raycast.
             return DDraw::RaycastP(o, fwd, h, 10.0f, mask, pink, blue);
         },
         true,
         {{o, Vector3(0, 0, 4.5f), blue}, {Vector3(0, 0, 4.5f), Vector3(0, 0, 10), yellowFaint}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cast(), c.hit);
        std::vector<Debug::Line> lines = Frame();
        // Guards the index below: with fewer lines than expected, size - 1 - i would wrap round.
        ASSERT_GE(lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(i);
            // The pass draws the last filing first, so filing i is found i places from the end.
            // With a hit point there are 17 lines: the point, filed last, takes 0 to 14, and the
            // ray's two parts are 16 and 15.
            EXPECT_TRUE(Near(lines[lines.size() - 1 - i].start, c.lines[i].start));
            EXPECT_TRUE(Near(lines[lines.size() - 1 - i].end, c.lines[i].end));
            EXPECT_TRUE(Near(lines[lines.size() - 1 - i].color, c.lines[i].color));
        }
        // The row's name decides this, so a row that marks a point must have a name beginning with
        // P family.
        const bool pFamily = std::string(c.name).rfind("P family", 0) == 0;
        EXPECT_EQ(lines.size(), c.lines.size() + (pFamily ? 15 : 0));
        if (pFamily) {
            EXPECT_TRUE(Near(lines[0].color, pink)) << "the hit point is marked";
            EXPECT_TRUE(Near(lines[0].start, Vector3(-DDraw::pointSize, 0, 4.5f)));
        }
    }
}

TEST_F(DDrawTest, RaycastAnswersTheEngineResult) {
    engine::BoxCollider* box = Box({0, 0, 5});
    RaycastHit hit;
    // Filled with leftovers, so the miss has to clear the record and not just return false.
    hit.distance = 42;
    hit.point = Vector3(9, 9, 9);
    hit.collider = box;
    EXPECT_FALSE(DDraw::Raycast(Vector3::zero, Vector3(0, 1, 0), hit, 10.0f, -5));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_TRUE(Near(hit.point, Vector3::zero));

    RaycastHit plain;
    ASSERT_TRUE(engine::Physics::Raycast(Vector3::zero, Vector3(0, 0, 1), plain, 10.0f, -5));
    EXPECT_TRUE(DDraw::Raycast(Vector3::zero, Vector3(0, 0, 1), hit, 10.0f, -5));
    EXPECT_EQ(hit.collider, plain.collider);
    EXPECT_FLOAT_EQ(hit.distance, plain.distance);
    EXPECT_TRUE(Near(hit.point, plain.point));
}

TEST_F(DDrawTest, RaycastAllDrawsWithTheFirstRecordAndMarksEveryHit) {
    Box({0, 0, 5});
    Box({0, 0, 8});
    const Vector3 o = Vector3::zero, fwd(0, 0, 1);
    EXPECT_TRUE(DDraw::RaycastAll(o, Vector3(0, 1, 0), 10.0f, -5).empty());
    std::vector<Debug::Line> lines = Frame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].color, DDraw::defaultColorRaycastMiss));

    std::vector<RaycastHit> hits = DDraw::RaycastAllP(o, fwd, 10.0f, -5);
    ASSERT_EQ(hits.size(), 2u);
    lines = Frame();
    // Two ray parts and two points of 15 lines. Filed as ray, rest, first point, second point and
    // drawn in reverse, they sit at 31, 30, 15 to 29 and 0 to 14.
    ASSERT_EQ(lines.size(), 2u + 30u);
    // The pass walks from the last filing down: the points first, then the after-hit line.
    const Vector3 at = o + fwd * hits[0].distance;
    EXPECT_TRUE(Near(lines[31].end, at));
    EXPECT_TRUE(Near(lines[30].start, at));
    EXPECT_TRUE(Near(lines[30].end, Vector3(0, 0, 10)));
    EXPECT_TRUE(Near(lines[0].start, hits[1].point - Vector3(DDraw::pointSize, 0, 0)));
    EXPECT_TRUE(Near(lines[15].start, hits[0].point - Vector3(DDraw::pointSize, 0, 0)));
}

TEST_F(DDrawTest, EndPointFormsCastToTheEnd) {
    Box({0, 0, 5});
    const Vector3 o(0, 0, 1);
    struct Case {
        const char* name;
        Vector3 end;
        bool hit;
    };
    // From z = 1 the box's face at 4.5 is 3.5 away. With the end at the origin of the cast the ray
    // has no length: no hit, yet one line is still drawn.
    const Case cases[] = {
        {"end beyond the box", Vector3(0, 0, 9), true},
        {"end short of the box", Vector3(0, 0, 3), false},
        {"end at the origin", o, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        EXPECT_EQ(DDraw::Raycast(o, c.end, hit, -5), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(hit.distance, 3.5f);
        }
        std::vector<Debug::Line> lines = Frame();
        ASSERT_EQ(lines.size(), c.hit ? 2u : 1u);
        // Index 0 is the last line filed: the part beyond the hit, or the whole ray on a miss.
        // Both stop at the given end.
        EXPECT_TRUE(Near(lines[0].end, c.end)) << "the drawing reaches the end exactly";
    }

    GameObject* flat = GameObject::Create("flat");
    // A square of side 2 at x = 5 has its left side at 4, the distance expected from x = 0; the z
    // of 3 plays no part.
    flat->transform()->SetPosition({5, 0, 0});
    flat->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(2, 2);
    engine::Engine::Step();
    engine::RaycastHit2D hit2 = DDraw::Raycast2D(Vector3(0, 0, 3), Vector3(8, 0, 3), -5);
    ASSERT_TRUE(hit2);
    EXPECT_NEAR(hit2.distance, 4, 1e-3f);
    std::vector<Debug::Line> lines = Frame();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Near(lines[0].end, Vector3(8, 0, 0))) << "2D drawings lie at z = 0";
}

TEST_F(DDrawTest, ControlNumberKeepsOneCurvePerIndexWithKeysSpacedApart) {
    auto* mono = GameObject::Create("arrow")->AddComponent<engine::BoxCollider>();
    auto* other = GameObject::Create("other")->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(DDraw::GetNumberCurveID(mono), -1);
    DDraw::ControlNumber(other, 7);
    // Calls without an index go to curve 0. The curves here open with a key of value 0 at time 0,
    // and each number then lands 0.01 after the last, so 3, 5 and 6 come at 0.01, 0.02 and 0.03
    // whatever happens on the other curves.
    DDraw::ControlNumber(mono, 3);
    DDraw::ControlNumber(mono, 5);
    DDraw::ControlNumber(mono, 9, 1);
    DDraw::ControlNumber(mono, 6);
    // More than one past the last curve: a fresh curve is added but index 5 still finds none.
    DDraw::ControlNumber(mono, 1, 5);
    ASSERT_EQ(DDraw::GetNumberCurveID(other), 0);
    const int id = DDraw::GetNumberCurveID(mono);
    ASSERT_EQ(id, 1);
    ASSERT_EQ(draw->curves.size(), 10u);
    const auto& curves = draw->curves[1]->curves;
    ASSERT_EQ(curves.size(), 3u);
    // Just the opening key: the number 1 sent to index 5 was not recorded.
    EXPECT_EQ(curves[2].keys.size(), 1u);
    const std::vector<std::pair<float, float>> first = {{0, 0}, {0.01f, 3}, {0.02f, 5}, {0.03f, 6}};
    ASSERT_EQ(curves[0].keys.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(curves[0].keys[i].time, first[i].first, 1e-6f);
        EXPECT_EQ(curves[0].keys[i].value, first[i].second);
    }
    ASSERT_EQ(curves[1].keys.size(), 2u);
    EXPECT_NEAR(curves[1].keys[1].time, 0.01f, 1e-6f);

    engine::Time::realtimeSinceStartup = 12.5f;
    // The last argument takes the key's time from realtimeSinceStartup instead of adding 0.01.
    DDraw::ControlNumber(mono, 4, 1, true);
    EXPECT_EQ(curves[1].keys.back().time, 12.5f);
    EXPECT_EQ(curves[1].keys.back().value, 4);
}

// The guidance arrow records two numbers every frame for as long as a level lasts.
TEST_F(DDrawTest, ControlNumberKeepsTheLatestKeysWithoutGrowingOrAllocating) {
    auto* mono = GameObject::Create("arrow")->AddComponent<engine::BoxCollider>();
    // Made before counting starts, as the first number creates the curve and its memory. No other
    // curve follows, so the reference below stays good.
    DDraw::ControlNumber(mono, 0.5f);
    const auto& keys = draw->curves[0]->curves[0].keys;
    const long before = alloc_count::Total();
    for (int i = 1; i <= 3000; ++i) DDraw::ControlNumber(mono, static_cast<float>(i));
    // Nothing else runs between the two readings. Zero covers the climb to 1024 as well, so the
    // room is taken when the curve is made.
    const long made = alloc_count::Total() - before;
    ASSERT_EQ(keys.size(), 1024u);
    EXPECT_EQ(keys.back().value, 3000.0f);
    // The curve was given 3002 keys: the opening one, 0.5 and 1 to 3000. The latest 1024 run from
    // 1977 to 3000.
    EXPECT_EQ(keys.front().value, 3000.0f - 1023.0f);
    // Still spaced 0.01 apart, counting on from the first key the curve ever had.
    EXPECT_NEAR(keys.back().time - keys.front().time, 1023 * 0.01f, 1e-3f);
    // The last key is number 3001 counted from 0, at 3001 * 0.01 = 30.01: dropping old keys does
    // not shift the times.
    EXPECT_NEAR(keys.back().time, 30.01f, 1e-2f);
    if (alloc_count::Available()) {
        EXPECT_EQ(made, 0) << "a full curve reuses its room";
    }
}

TEST_F(DDrawTest, WithoutAnInstanceNothingIsFiledButCastsStillAnswer) {
    // From here on draw dangles and must not be used; the static calls have to cope with no
    // instance at all.
    engine::DestroyImmediate(draw->gameObject());
    Box({0, 0, 5});
    DDraw::DrawLine(Vector3::zero, Vector3::one, 1.0f);
    DDraw::ControlNumber(nullptr, 1);
    RaycastHit hit;
    EXPECT_TRUE(DDraw::Raycast(Vector3::zero, Vector3(0, 0, 1), hit, 10.0f, -5));
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
