// Helper: angle vectors and turning steps, line placement, hierarchy walks and the type-name
// inheritance test.
#include "kitbag/utils/helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/debug_draw.h"
#include "kitbag/utils/framework_extensions.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using kitbag::Helper;

// Both functions run on one table, because turning (1, 0) by an angle has to give the unit vector
// of that angle. Angles are degrees from the x axis, and whole turns drop out: 450 is 360 + 90 and
// lands on (0, 1) like 90.
TEST(HelperAngles, AngleVecAndRotateVectorTurnCounterClockwise) {
    struct Case {
        float ang;
        Vector2 vec;
    };
    const Case cases[] = {{0, {1, 0}},
                          {90, {0, 1}},
                          {180, {-1, 0}},
                          {-90, {0, -1}},
                          {45, {0.70710677f, 0.70710677f}},
                          {450, {0, 1}}};
    for (const auto& c : cases) {
        EXPECT_EQ(Helper::AngleVec(c.ang), c.vec) << c.ang;
        EXPECT_EQ(Helper::RotateVector({1, 0}, c.ang), c.vec) << c.ang;
    }
    // The second argument is the length, so 90 degrees with 3 gives (0, 3). RotateVector keeps the
    // length it is given: (0, 2) turned by 90 becomes (-2, 0).
    EXPECT_EQ(Helper::AngleVec(90, 3), Vector2(0, 3));
    EXPECT_EQ(Helper::RotateVector({0, 2}, 90), Vector2(-2, 0));
    // Ortho is a quarter turn counter-clockwise, (x, y) to (-y, x), with no normalising.
    EXPECT_EQ(Helper::Ortho({2, 3}), Vector2(-3, 2));
    // The cross product is a.x * b.y - a.y * b.x, positive when the second vector lies
    // counter-clockwise of the first. Swapping the arguments flips the sign, so their order
    // matters to callers.
    EXPECT_FLOAT_EQ(Helper::Cross({1, 0}, {0, 1}), 1);
    EXPECT_FLOAT_EQ(Helper::Cross({0, 1}, {1, 0}), -1);
}

TEST(HelperAngles, RotToTarStepsTheShorterWayAndSnapsWhenClose) {
    struct Case {
        float ang, tar, delta, want;
    };
    // Each row is one step of at most delta. For 10 to 350 the way up is 340 and the way down 20,
    // so the step goes down to 5. For target -20, read as 340, down is 30 against 330 up. 370
    // first becomes 10 and then steps to 15.
    const Case cases[] = {
        {10, 50, 5, 15},    // straight towards
        {50, 10, 5, 45},    // and back
        {10, 350, 5, 5},    // across 0 the short way: down, not up
        {350, 10, 5, 355},  // up across 360, result not wrapped
        {-10, 10, 5, 355},  // ang brought into [0, 360] first: 350 goes up
        {10, -20, 5, 5},    // negative target counts as 340
        {48, 50, 5, 50},    // within delta: snaps
        {370, 20, 5, 15},   // above 360 once
        {0, 180, 5, 5},     // exactly half a turn: the plain direction
    };
    for (const auto& c : cases) {
        // RotToTar writes the new angle through its first argument, so each row works on a copy
        // and c.ang stays intact for the failure message.
        float a = c.ang;
        Helper::RotToTar(a, c.tar, c.delta);
        EXPECT_NEAR(a, c.want, 1e-4f) << c.ang << " -> " << c.tar;
    }
}

// Rotations are compared by the angle between them, since a quaternion and its negation stand for
// the same rotation and differ in every component. In the horizontal case (0, 1) has angle 90;
// adding 10 gives 100 and scaling by -1 gives -100. Scaling before the shift would give -80
// instead.
TEST(HelperAngles, RotateToTurnsAboutTheRightAxis) {
    using engine::Quaternion;
    EXPECT_NEAR(Quaternion::Angle(Helper::RotateTo(Vector2{0, 1}), Quaternion::Euler(0, 0, 90)), 0,
                0.01f);
    // The second argument is added to the direction's own angle: (1, 0) lies at 0, so the result
    // is a plain turn of 30 about z.
    EXPECT_NEAR(Quaternion::Angle(Helper::RotateTo(Vector2{1, 0}, 30), Helper::EulerZ(30)), 0,
                0.01f);
    // The horizontal form: atan2(z, x) about y, then shifted and scaled.
    EXPECT_NEAR(Quaternion::Angle(Helper::RotateTo(kitbag::Vector2z{0, 1}, 10, -1),
                                  Quaternion::Euler(0, -100, 0)),
                0, 0.01f);
}

// Builds the same six-node tree anew for each test. The fixture holds plain pointers and does not
// delete the objects itself.
class HelperHierarchy : public testing_support::EngineTest {
protected:
    // root
    //   a
    //     a1
    //     a2
    //   b
    //     b1
    void SetUp() override {
        EngineTest::SetUp();
        // Creation order is sibling order: a before b, a1 before a2. The expected walk lists and
        // the duplicate-name search depend on it, so these lines can't be reordered freely.
        root = Make("root", nullptr);
        a = Make("a", root);
        a1 = Make("a1", a);
        a2 = Make("a2", a);
        b = Make("b", root);
        b1 = Make("b1", b);
    }
    Transform* Make(const char* name, Transform* parent) {
        Transform* t = GameObject::Create(name)->transform();
        // A null parent leaves the new object at the top of the hierarchy, which is how root is
        // made.
        if (parent) t->SetParent(parent);
        return t;
    }
    // Turning nodes into names makes a failed comparison readable. It can't tell two nodes of the
    // same name apart, so tests with duplicate names compare pointers instead.
    static std::vector<std::string> Names(const std::vector<Transform*>& ts) {
        std::vector<std::string> out;
        for (Transform* t : ts) out.push_back(t->gameObject()->name);
        return out;
    }
    Transform *root, *a, *a1, *a2, *b, *b1;
};

TEST_F(HelperHierarchy, WalksVisitInTheDocumentedOrder) {
    std::vector<Transform*> seen;
    auto record = [&](Transform* t) { seen.push_back(t); };
    // This form visits direct children and goes no deeper: a1, a2 and b1 are absent from the list,
    // and so is the starting node.
    Helper::RunActionToChildren(root, record);
    EXPECT_EQ(Names(seen), (std::vector<std::string>{"a", "b"}));
    seen.clear();
    // Depth first with a parent ahead of its own children: all of a's subtree comes before b. The
    // starting node is again left out.
    Helper::RunActionToAllChildren(root, record);
    EXPECT_EQ(Names(seen), (std::vector<std::string>{"a", "a1", "a2", "b", "b1"}));
    seen.clear();
    // The walk starts at the parent of a2, not at a2, and goes from the nearest ancestor up to the
    // root.
    Helper::RunActionToAllParents(a2, record);
    EXPECT_EQ(Names(seen), (std::vector<std::string>{"a", "root"}));
    std::vector<float> fs;
    // The float is handed unchanged to each call. seen still holds a and root from the walk above,
    // so just its last entry is checked; fs starts empty, and its single element shows there was
    // exactly one call.
    Helper::DoFunctionForAllChilds(b, 2.5f, [&](Transform* t, float f) {
        seen.push_back(t);
        fs.push_back(f);
    });
    EXPECT_EQ(Names(seen).back(), "b1");
    EXPECT_EQ(fs, (std::vector<float>{2.5f}));
}

TEST_F(HelperHierarchy, PathsAndDeepSearch) {
    using FE = kitbag::FrameworkExtensions;
    EXPECT_EQ(FE::GetPath(root), "/root");
    EXPECT_EQ(FE::GetPath(a), "/root/a");
    EXPECT_EQ(FE::GetPath(b1), "/root/b/b1");
    EXPECT_EQ(FE::FindDeep(root, "root"), root) << "the node itself comes first";
    EXPECT_EQ(FE::FindDeep(root, "a2"), a2);
    EXPECT_EQ(FE::FindDeep(root, "b1"), b1);
    // The search stays beneath its starting node: b1 exists, but under b, so a search from a comes
    // back null.
    EXPECT_EQ(FE::FindDeep(a, "b1"), nullptr);
    Make("a2", b);  // a second a2 later in depth-first order is not the one found
    EXPECT_EQ(FE::FindDeep(root, "a2"), a2);

    std::string parentPath;
    // GetParent cuts off the last path segment and looks up the rest. The cut segment need not
    // exist: "root/a/x" finds a although there is no x. The path handed back keeps the caller's
    // form, with a leading slash just when one was given.
    EXPECT_EQ(Helper::GetParent("/root/b/b1", parentPath), b);
    EXPECT_EQ(parentPath, "/root/b");
    EXPECT_EQ(Helper::GetParent("root/a/x", parentPath), a);
    EXPECT_EQ(parentPath, "root/a");
    EXPECT_EQ(Helper::GetParent("/root/nothing/x", parentPath), nullptr);
}

// The first argument is the possible ancestor, the second the node the climb starts from. Reaching
// the node itself counts as true, and the relation is one-way: a is above a1, but a1 is not above
// a.
TEST_F(HelperHierarchy, DirectParentIncludesItselfAndEveryAncestor) {
    EXPECT_TRUE(Helper::isDirectParent(a1, a1));
    EXPECT_TRUE(Helper::isDirectParent(a, a1));
    EXPECT_TRUE(Helper::isDirectParent(root, a1));
    EXPECT_FALSE(Helper::isDirectParent(b, a1));
    EXPECT_FALSE(Helper::isDirectParent(a1, a));
}

TEST_F(HelperHierarchy, UpdateLineStretchesBetweenTheEnds) {
    // Moving the root to x = 10 separates local from world coordinates. With the root at the
    // origin both values of the last argument would give the same numbers.
    root->SetPosition({10, 0, 0});
    // The ends (0, 0) and (0, 4) have midpoint (0, 2) and distance 4. The length goes into the x
    // scale and the width 0.5 into the y scale, so the object must be turned until its own x axis
    // runs along the line.
    Helper::UpdateLine(a, {0, 0}, {0, 4}, 0.5f, false);
    EXPECT_EQ(a->localPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(a->localScale(), Vector3(4, 0.5f, 1));
    EXPECT_EQ(a->rotation() * Vector3::right, Vector3(0, 1, 0));
    // With true the ends are world positions, so the midpoint (1, 0, 0) holds in spite of the
    // parent standing at x = 10.
    Helper::UpdateLine(b, {0, 0}, {2, 0}, 1, true);
    EXPECT_EQ(b->position(), Vector3(1, 0, 0));
}

// An empty component with a type of its own, so a lookup by type can't match anything else on the
// object.
class Marker : public engine::Behaviour {
    HUSHRUN_TYPE(Marker, Behaviour)
};

TEST_F(HelperHierarchy, AddOrGetComponentAddsOnlyOnce) {
    using FE = kitbag::FrameworkExtensions;
    GameObject* go = a->gameObject();
    Marker* first = FE::AddOrGetComponent<Marker>(go);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FE::AddOrGetComponent<Marker>(go), first);
    // The equal pointer above doesn't rule out an extra component added on the side; the count
    // does.
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(FE::AddOrGetComponent<Marker>(nullptr), nullptr);
}

// Records what it held when it woke.
class Waker : public engine::Behaviour {
    HUSHRUN_TYPE(Waker, Behaviour)
public:
    // Copying marker here freezes its value at the moment of waking, so a later write to marker
    // can't pass for an early one.
    void Awake() override {
        ++awakes;
        seenInAwake = marker;
    }
    int marker = 0;
    // The start value -1 keeps three outcomes apart: -1 means Awake did not run, 0 that it ran
    // before marker was set, 5 that it ran after the callback.
    int seenInAwake = -1;
    int awakes = 0;
};

TEST_F(HelperHierarchy, InstantiateRunsBeforeAwakeFirstAndKeepsTheActiveFlag) {
    using FE = kitbag::FrameworkExtensions;
    struct Case {
        bool sourceActive;
        int awakesOfClone, seenInAwake;
    };
    // A clone of an active source wakes once and finds 5. A clone of an inactive source gets the
    // callback too but stays asleep, so seenInAwake remains -1.
    for (Case c : {Case{true, 1, 5}, Case{false, 0, -1}}) {
        SCOPED_TRACE(c.sourceActive ? "active source" : "inactive source");
        Waker* source = GameObject::Create("source")->AddComponent<Waker>();
        source->gameObject()->SetActive(c.sourceActive);
        // Taken after the source is set up and switched, so the later comparison covers just what
        // Instantiate does to the source.
        int awakesBefore = source->awakes;
        bool sawInactiveClone = false;
        Waker* clone = FE::Instantiate<Waker>(source, [&](Waker* w) {
            // The flag has to be read inside the callback. By the time Instantiate returns, the
            // clone's active flag has been brought to that of the source.
            sawInactiveClone = !w->gameObject()->activeSelf();
            w->marker = 5;
        });
        ASSERT_NE(clone, nullptr);
        ASSERT_NE(clone, source);
        EXPECT_TRUE(sawInactiveClone) << "beforeAwake sees the clone before it wakes";
        EXPECT_EQ(clone->awakes, c.awakesOfClone);
        EXPECT_EQ(clone->seenInAwake, c.seenInAwake);
        EXPECT_EQ(clone->gameObject()->activeSelf(), c.sourceActive);
        EXPECT_EQ(source->gameObject()->activeSelf(), c.sourceActive);
        EXPECT_EQ(source->awakes, awakesBefore);
    }
    GameObject* plain = GameObject::Create("plain");
    GameObject* copy = FE::Instantiate<GameObject>(plain);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());

    std::vector<std::string> errors;
    // The listener writes into a local vector by reference. The message arrives as a view, so its
    // text is copied into a string to be kept.
    engine::Log::SetListener([&](engine::LogLevel l, std::string_view, std::string_view m) {
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    engine::Log::SetQuiet(true);
    EXPECT_EQ(FE::Instantiate<Waker>(nullptr), nullptr);
    // The listener must be replaced before errors goes out of scope, or a later log message would
    // write into a dead vector. The check before it is an EXPECT, which carries on after a
    // failure, so this clean-up is still reached.
    engine::Log::SetListener({});
    engine::Log::SetQuiet(false);
    EXPECT_EQ(errors, (std::vector<std::string>{"Failed to instantiate Object null"}));
}

TEST_F(HelperHierarchy, DebugPointsAreLinesAHundredUnitsAlongZOrY) {
    // Starts from an empty line list, because the test counts the lines and addresses them by
    // index in drawing order.
    engine::Debug::Clear();
    Helper::DrawPointZ({1, 2, 3}, engine::Color::red, 2);
    Helper::DrawPointY({1, 2, 3}, engine::Color::green);
    const auto& lines = engine::Debug::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, Vector3(1, 2, 3));
    EXPECT_EQ(lines[0].end, Vector3(1, 2, 103));
    EXPECT_EQ(lines[0].color, engine::Color::red);
    // The last argument of DrawPointZ is a lifetime in seconds, counted on the unscaled clock, so
    // scaling game time does not stretch it.
    EXPECT_FLOAT_EQ(lines[0].expires, engine::Time::unscaledTime + 2);
    EXPECT_EQ(lines[1].end, Vector3(1, 102, 3));
    EXPECT_EQ(lines[1].color, engine::Color::green);
}

TEST_F(HelperHierarchy, PlaySoundHangsAShortLivedSourceUnderTheMainCamera) {
    GameObject* camera = GameObject::Create("MainCamera");
    // With the camera away from the origin, a zero local position shows that the sound object sits
    // at the camera and not at the world origin.
    camera->transform()->SetPosition({0, 5, -10});
    // Half a second of silence at 1 kHz.
    auto clip = engine::AudioClip::Create("blip", std::vector<float>(500, 0.0f), 1, 1000);
    ASSERT_NE(clip, nullptr);
    GameObject* snd = Helper::PlaySound(clip, 0.25f);
    ASSERT_NE(snd, nullptr);
    EXPECT_EQ(snd->name, "snd");
    EXPECT_EQ(snd->transform()->parent(), camera->transform());
    EXPECT_EQ(snd->transform()->localPosition(), Vector3::zero);
    auto* source = snd->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, clip);
    EXPECT_EQ(source->volume, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    Helper::StopSound(snd);
    EXPECT_FALSE(source->isPlaying());

    // The plain pointer can't be used to ask about an object after its destruction, so the
    // lifetime checks go through this reference.
    engine::Ref<GameObject> held(snd);
    // The clip is 500 samples at 1000 per second, 0.5 s, so the object is due to go at 0.6 s.
    // These two steps reach 0.55 s and the two later ones 0.75 s. StopSound was called earlier, so
    // stopping does not remove the object at once.
    engine::Engine::Step(0.3);
    engine::Engine::Step(0.25);
    EXPECT_TRUE(engine::Exists(held)) << "0.55 s: the clip and its 0.1 s margin are not over";
    engine::Engine::Step(0.1);
    engine::Engine::Step(0.1);
    EXPECT_FALSE(engine::Exists(held));
}

TEST(HelperTypes, InheritanceLooksAtMostSevenBasesDeep) {
    // A chain of made-up types: t0 <- t1 <- ... <- t9 (t0 the root).
    std::vector<std::unique_ptr<engine::TypeInfo>> chain;
    // Each type points at the one before it as its base. The unique_ptrs keep those addresses
    // stable while the vector grows and moves its elements.
    for (int i = 0; i < 10; ++i)
        chain.push_back(std::make_unique<engine::TypeInfo>(
            ("t" + std::to_string(i)).c_str(), i == 0 ? nullptr : chain.back().get(), nullptr, 0));
    const engine::TypeInfo& t9 = *chain[9];
    EXPECT_TRUE(Helper::isThereInheritance(t9, "t9")) << "its own name";
    EXPECT_TRUE(Helper::isThereInheritance(t9, "t8"));
    EXPECT_TRUE(Helper::isThereInheritance(t9, "t2")) << "the seventh base";
    EXPECT_FALSE(Helper::isThereInheritance(t9, "t1")) << "the eighth base is too deep";
    EXPECT_FALSE(Helper::isThereInheritance(t9, "nothing"));
    // A short chain ends at the type without a base: t0 is three steps above t3 and is still
    // compared before the walk stops.
    EXPECT_TRUE(Helper::isThereInheritance(*chain[3], "t0"));

    engine::TypeInfo system("System.Object", nullptr, nullptr, 0);
    engine::TypeInfo mid("Mid", &system, nullptr, 0);
    engine::TypeInfo top("Top", &mid, nullptr, 0);
    // System.Object is just two bases up, well within the depth limit, so it is the name prefix
    // that ends the walk before a comparison. Mid lies below that point and is found.
    EXPECT_FALSE(Helper::isThereInheritance(top, "System.Object")) << "stops at System. bases";
    EXPECT_TRUE(Helper::isThereInheritance(top, "Mid"));
}

}  // namespace
