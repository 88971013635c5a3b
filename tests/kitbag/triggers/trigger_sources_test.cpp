// Trigger sources: contact and volume raises in 3D and 2D with their payloads and filters, the
// collider check, the timer's loop and stop, key press types, and animation-event indices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody2d.h"
#include "kitbag/triggers/collision_trigger.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/triggers/trigger_on_animation_event.h"
#include "kitbag/triggers/trigger_on_button.h"
#include "kitbag/triggers/trigger_on_collision.h"
#include "kitbag/triggers/trigger_on_timer.h"
#include "kitbag/utils/d_log.h"
#include "support/engine_fixture.h"

namespace {

using namespace kitbag;
using engine::Engine;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Counts the raises of one trigger and keeps what the last one carried.
class Counter : public engine::Behaviour {
    HUSHRUN_TYPE(Counter, engine::Behaviour)
public:
    // The counter is both the gate and the object the callback is bound to. The trigger is stored
    // before subscribing because Raised reads it without a null test.
    void Listen(SimpleTrigger& t) {
        trigger = &t;
        t.AddCallback(this, Trigger::RaiseFunction::Bind<&Counter::Raised>(this));
    }
    // Copies the payload at once, since the next raise overwrites what the trigger holds. A plain
    // SimpleTrigger fails the cast, which leaves target and normal at their defaults.
    void Raised() {
        ++count;
        frames.push_back(engine::Time::frameCount);
        author = trigger->AuthorGO();
        if (auto* c = dynamic_cast<CollisionTrigger*>(trigger)) {
            target = c->Target().Get();
            normal = c->Normal();
        }
    }
    SimpleTrigger* trigger = nullptr;
    int count = 0;
    std::vector<int> frames;
    GameObject* author = nullptr;
    GameObject* target = nullptr;
    Vector3 normal;
};

// Gives the tests three collision triggers and a simple one, with the counters gathered on one
// object. Components hold plain pointers to these triggers, which as members are still alive when
// TearDown runs.
class SourcesTest : public testing_support::EngineTest {
protected:
    // Project settings are put back to their defaults before the base SetUp runs, so nothing an
    // earlier test changed carries over.
    void SetUp() override {
        engine::ProjectSettings::Current() = engine::ProjectSettings{};
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("sources");
        for (CollisionTrigger* t : {&enter, &stay, &exit}) t->OnLoaded();
        simple.OnLoaded();
        listeners = GameObject::Create("listeners");
    }
    // The log level is shared state, and a test may leave it raised or stop early at a failed
    // assertion, so it is reset here.
    void TearDown() override {
        DLog::SetDiagnostic(DLog::Level::None);
        EngineTest::TearDown();
    }
    Counter* Listen(SimpleTrigger& t) {
        auto* c = listeners->AddComponent<Counter>();
        c->Listen(t);
        return c;
    }
    // Wires all three raises. physicsType is left alone: the component works it out from its
    // collider.
    TriggerOnCollision* Source(GameObject* go) {
        auto* s = go->AddComponent<TriggerOnCollision>();
        s->onEnter = &enter;
        s->onStay = &stay;
        s->onExit = &exit;
        return s;
    }
    // Each frame is as long as one fixed step, so n counts physics steps as well as frames.
    static void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(engine::Time::fixedDeltaTime);
    }
    CollisionTrigger enter, stay, exit;
    SimpleTrigger simple;
    GameObject* listeners = nullptr;
};

TEST_F(SourcesTest, ContactIn3DRaisesEnterStayExitWithTheImpulse) {
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
    TriggerOnCollision* source = Source(floor);
    Counter* onEnter = Listen(enter);
    Counter* onStay = Listen(stay);
    Counter* onExit = Listen(exit);
    GameObject* box = GameObject::Create("box");
    box->transform()->SetPosition({0, 2, 0});
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<engine::Rigidbody>();
    FixedSteps(100);
    EXPECT_EQ(source->physicsType, TriggerOnCollision::PhysicsType::Collision3D);
    ASSERT_EQ(onEnter->count, 1);
    EXPECT_EQ(onEnter->target, box);
    EXPECT_EQ(onEnter->author, floor);
    // The vector carries the impulse, not a unit normal, so its size is tested against a small
    // bound rather than 1.
    EXPECT_GT(onEnter->normal.magnitude(), 0.1f);
    // A lower bound, because how many of the 100 steps are stays depends on when the box lands.
    EXPECT_GT(onStay->count, 10);
    EXPECT_EQ(onExit->count, 0);
    box->transform()->SetPosition({0, 5, 0});
    FixedSteps(2);
    ASSERT_EQ(onExit->count, 1);
    EXPECT_EQ(onExit->target, box);
}

// Each row sends a ball towards a gate. The log tells which filter turned the ball away, which the
// enter and exit counts alone could not.
TEST_F(SourcesTest, VolumeFiltersTestLayerThenNameThenComponent) {
    struct FilterCase {
        const char* what;
        int mask;
        const char* name;
        const char* component;
        bool passes;
        // Text expected after "gate collided with". In the passing form the exclamation mark
        // follows the name at once, so a refusal, which goes on with a comma, cannot match it.
        const char* ending;
    };
    // In the second row 1 << 3 admits layer 3 alone. The ball is not on it, so the matching name
    // does not help: the layer is tested first.
    const FilterCase cases[] = {
        {"no filters", engine::LayerMask::kEverything, "", "", true, "ball!"},
        {"layer first, though the name fits", 1 << 3, "ball", "", false,
         "ball, but it has a wrong layer"},
        {"wrong name", engine::LayerMask::kEverything, "crate", "", false,
         "ball, but it has a wrong name"},
        {"component by type name", engine::LayerMask::kEverything, "ball", "Rigidbody", true,
         "ball!"},
        {"missing component", engine::LayerMask::kEverything, "", "Animator", false,
         "ball, but it has a wrong tags"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row in a new world. Calling OnLoaded again also drops the subscriptions of
        // the previous row's counters, and the listeners object has to be made anew.
        engine::Engine::Reset();
        engine::SceneManager::CreateScene("sources");
        for (CollisionTrigger* t : {&enter, &stay, &exit}) t->OnLoaded();
        listeners = GameObject::Create("listeners");
        GameObject* gate = GameObject::Create("gate");
        // The gate spans z 4.5 to 5.5. A ball of radius 0.25 starting at 0 with speed 5 touches it
        // at z = 4.25 after 0.85 s and leaves at 5.75 after 1.15 s, so the steps below must cover
        // more than that for the exit to come.
        gate->transform()->SetPosition({0, 0, 5});
        auto* box = gate->AddComponent<engine::BoxCollider>();
        box->size = {2, 2, 1};
        box->isTrigger = true;
        TriggerOnCollision* source = Source(gate);
        source->collisionLayer = c.mask;
        source->lookForName = c.name;
        source->lookForComponent = c.component;
        Counter* onEnter = Listen(enter);
        Counter* onExit = Listen(exit);
        GameObject* ball = GameObject::Create("ball");
        ball->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        auto* rb = ball->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({0, 0, 5});
        // Raised just before the capture, and both are ended before the checks, so the next row
        // can open a capture of its own.
        DLog::SetDiagnostic(DLog::Level::UltraVerbose);
        testing::internal::CaptureStderr();
        FixedSteps(100);
        const std::string log = testing::internal::GetCapturedStderr();
        DLog::SetDiagnostic(DLog::Level::None);
        EXPECT_NE(log.find("COLLISION (KB)"), std::string::npos);
        EXPECT_NE(log.find("gate collided with " + std::string(c.ending)), std::string::npos)
            << log.substr(0, 400);
        EXPECT_EQ(onEnter->count, c.passes ? 1 : 0);
        EXPECT_EQ(onExit->count, c.passes ? 1 : 0);
        if (c.passes) {
            EXPECT_EQ(onEnter->target, ball);
            // The offset from the gate to the ball, which comes from -z.
            EXPECT_LT(onEnter->normal.z, -0.4f);
            EXPECT_GT(onExit->normal.z, 0.4f);
        }
    }
}

TEST_F(SourcesTest, ContactIn2DCarriesTheFirstPointsNormalImpulseAndExitCarriesNone) {
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->size = {20, 1};
    TriggerOnCollision* source = Source(ground);
    Counter* onEnter = Listen(enter);
    Counter* onExit = Listen(exit);
    GameObject* crate = GameObject::Create("crate");
    crate->transform()->SetPosition({0, 3, 0});
    crate->AddComponent<engine::BoxCollider2D>();
    crate->AddComponent<engine::Rigidbody2D>();
    FixedSteps(120);
    EXPECT_EQ(source->physicsType, TriggerOnCollision::PhysicsType::Collision2D);
    ASSERT_EQ(onEnter->count, 1);
    EXPECT_EQ(onEnter->target, crate);
    // The ground is pushed downwards by the crate.
    EXPECT_LT(onEnter->normal.y, 0);
    EXPECT_EQ(onEnter->normal.z, 0);
    crate->transform()->SetPosition({0, 5, 0});
    FixedSteps(2);
    ASSERT_EQ(onExit->count, 1);
    EXPECT_EQ(onExit->normal, Vector3::zero);
}

TEST_F(SourcesTest, VolumeIn2DCarriesTheOffsetToTheOtherBody) {
    GameObject* zone = GameObject::Create("zone");
    // The zone's left edge is at 4.5 and the runner has radius 0.2, so they first touch with the
    // runner at 4.3, an offset of -0.7. The bounds further down leave room for the distance
    // travelled in a step, and a unit normal of -1 would fail them.
    zone->transform()->SetPosition({5, 0, 0});
    auto* box = zone->AddComponent<engine::BoxCollider2D>();
    box->size = {1, 4};
    box->isTrigger = true;
    TriggerOnCollision* source = Source(zone);
    Counter* onEnter = Listen(enter);
    GameObject* runner = GameObject::Create("runner");
    runner->AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    auto* rb = runner->AddComponent<engine::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({10, 0});
    FixedSteps(60);
    EXPECT_EQ(source->physicsType, TriggerOnCollision::PhysicsType::Trigger2D);
    ASSERT_EQ(onEnter->count, 1);
    EXPECT_EQ(onEnter->target, runner);
    EXPECT_LT(onEnter->normal.x, -0.3f);
    EXPECT_GT(onEnter->normal.x, -1.0f);
}

TEST_F(SourcesTest, CheckTypeNamesTheColliderAndComplainsWithoutOne) {
    GameObject* a = GameObject::Create("volume");
    a->AddComponent<engine::SphereCollider>()->isTrigger = true;
    GameObject* b = GameObject::Create("bare");
    TriggerOnCollision* volume = a->AddComponent<TriggerOnCollision>();
    TriggerOnCollision* bare = b->AddComponent<TriggerOnCollision>();
    // Must be set before the frame in which the colliders are looked at; TearDown puts it back.
    DLog::SetDiagnostic(DLog::Level::Normal);
    testing::internal::CaptureStderr();
    Engine::Step();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(volume->physicsType, TriggerOnCollision::PhysicsType::Trigger3D);
    EXPECT_EQ(bare->physicsType, TriggerOnCollision::PhysicsType::None);
    EXPECT_NE(log.find("COLLISION (KB)"), std::string::npos) << log;
    EXPECT_NE(log.find("No colliders in bare!"), std::string::npos) << log;
    EXPECT_EQ(log.find("No colliders in volume"), std::string::npos) << log;
}

TEST_F(SourcesTest, TimerRaisesAfterItsPeriodAndLoopsFromTheRaisingFrame) {
    TriggerOnTimer* looping = TriggerOnTimer::CreateNew(&simple, 2, true);
    EXPECT_EQ(looping->gameObject()->name, "TA_" + simple.name);
    Counter* c = Listen(simple);
    // Number of the first frame stepped below, so the k-th step is frame first + k - 1.
    const int first = engine::Time::frameCount + 1;
    for (int i = 0; i < 14; ++i) Engine::Step(0.3);
    // 0.3 s frames: 2.1 s at the 7th; the counter restarts at 0, so again at the 14th.
    EXPECT_EQ(c->frames, (std::vector<int>{first + 6, first + 13}));
    EXPECT_EQ(c->author, looping->gameObject());
    EXPECT_TRUE(looping->activated);

    looping->loop = false;
    looping->ResetTimer();
    c->frames.clear();
    // Twenty frames of 0.3 s would hold raises at the 7th and the 14th if the timer still looped;
    // one raise shows it stopped.
    for (int i = 0; i < 20; ++i) Engine::Step(0.3);
    EXPECT_EQ(c->frames.size(), 1u);
    EXPECT_FALSE(looping->activated);
    EXPECT_EQ(looping->timer.Value(), 0);

    // An inactive timer neither counts nor raises.
    looping->ResetTimer();
    looping->gameObject()->SetActive(false);
    for (int i = 0; i < 20; ++i) Engine::Step(0.3);
    EXPECT_EQ(c->frames.size(), 1u);
    EXPECT_EQ(looping->timer.Value(), 0);
}

TEST_F(SourcesTest, ButtonEntriesRaiseByTheirPressType) {
    using PressType = TriggerOnButton::PressType;
    // Frame 4, in which the key goes up, counts as released and as not held; frame 2, in which it
    // goes down, already counts as held.
    const struct {
        PressType type;
        std::vector<int> frames;  // of: idle, key down, held, key up, idle
    } cases[] = {
        {PressType::OnPress, {2}},
        {PressType::OnHold, {2, 3}},
        {PressType::OnRelease, {4}},
        {PressType::OnNotHold, {1, 4, 5}},
    };
    // Sized once and not grown later: the source and the counters keep pointers to the elements,
    // which a reallocation would leave dangling.
    std::vector<SimpleTrigger> triggers(4);
    auto* source = GameObject::Create("keys")->AddComponent<TriggerOnButton>();
    std::vector<Counter*> counters;
    for (size_t i = 0; i < 4; ++i) {
        triggers[i].OnLoaded();
        // The three lists run in parallel, entry i of each belonging together, so an entry needs a
        // push to all of them.
        source->buttons.push_back(engine::KeyCode::Space);
        source->pTypes.push_back(cases[i].type);
        source->triggers.push_back(&triggers[i]);
        counters.push_back(Listen(triggers[i]));
    }
    // Taken before the first step, so the frames compared below start at 1.
    const int base = engine::Time::frameCount;
    using Event = engine::InputEvent;
    Engine::Step();
    engine::Input::QueueEvent(Event::Key(Event::Type::KeyDown, engine::KeyCode::Space));
    Engine::Step();
    Engine::Step();
    engine::Input::QueueEvent(Event::Key(Event::Type::KeyUp, engine::KeyCode::Space));
    Engine::Step();
    Engine::Step();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        std::vector<int> frames;
        for (int f : counters[i]->frames) frames.push_back(f - base);
        EXPECT_EQ(frames, cases[i].frames);
    }
}

TEST_F(SourcesTest, AnimationEventsRaiseByIndexThroughTheDeclaredMethod) {
    SimpleTrigger second;
    second.OnLoaded();
    auto* source = GameObject::Create("animated")->AddComponent<TriggerOnAnimationEvent>();
    source->triggers = {&simple, &second};
    Counter* c0 = Listen(simple);
    Counter* c1 = Listen(second);
    engine::MethodArgument index;
    index.kind = engine::MethodArgument::Kind::Int;
    // With two triggers only index 1 fits here. 2 and -1 still count as successful calls, since
    // the method is found and run, but they raise nothing and do not fall back to an end of the
    // list: c0 stays at 0 and c1 at 1.
    for (int n : {1, 2, -1}) {
        index.intValue = n;
        EXPECT_TRUE(engine::InvokeMethod(*source, "Activate", index));
    }
    EXPECT_EQ(c0->count, 0);
    EXPECT_EQ(c1->count, 1);
    EXPECT_EQ(c1->author, source->gameObject());
    // A disabled source raises nothing.
    source->SetEnabled(false);
    // Index 0 is in range, so the disabled source is what holds this raise back.
    index.intValue = 0;
    engine::InvokeMethod(*source, "Activate", index);
    EXPECT_EQ(c0->count, 0);
}

}  // namespace
