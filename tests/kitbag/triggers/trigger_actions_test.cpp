// Trigger actions: the destroyer's earliest order, pausing and resuming, pushes from screen
// positions, restarts, the shooter's pool, cooldown and aim, and both relays.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "kitbag/runtime/cache_me.h"
#include "kitbag/runtime/singleton_pools.h"
#include "kitbag/runtime/singleton_timer.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/triggers/trigger_to_destroy.h"
#include "kitbag/triggers/trigger_to_pause.h"
#include "kitbag/triggers/trigger_to_push_rigidbody.h"
#include "kitbag/triggers/trigger_to_restart_scene.h"
#include "kitbag/triggers/trigger_to_shoot.h"
#include "kitbag/triggers/trigger_to_triggers.h"
#include "kitbag/triggers/triggers_to_trigger.h"
#include "kitbag/triggers/vector2_trigger.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/support/kitbag_fixture.h"
#include "support/field_round_trip.h"

namespace {

using namespace kitbag;
using engine::Engine;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Drives trigger components through whole engine frames and checks what they do to objects, time,
// physics and scenes. Most tests build a component, point it at the fixture's in-memory triggers,
// step once so that it subscribes, and then raise a trigger by hand. Recorders append each raise
// they hear to this shared list, so its order shows which outputs fired and on whose behalf. The
// list outlives a single test, so the fixture empties it during set-up. Delays are checked with
// 0.25 s frames, where a wait ends in the first frame past its length, not the one that exactly
// reaches it.
std::vector<std::string> raised;

// Notes "<trigger>:<author>" for each raise of the triggers it listens to.
class Recorder : public engine::Behaviour {
    HUSHRUN_TYPE(Recorder, engine::Behaviour)
public:
    // Takes at most two triggers. The callbacks have no argument that tells which trigger was
    // raised, so each slot has a method of its own.
    void Listen(SimpleTrigger& t) {
        if (!first) {
            first = &t;
            t.AddCallback(this, Trigger::RaiseFunction::Bind<&Recorder::First>(this));
        } else {
            second = &t;
            t.AddCallback(this, Trigger::RaiseFunction::Bind<&Recorder::Second>(this));
        }
    }
    void First() { Note(*first); }
    void Second() { Note(*second); }
    // The author is read while the raise is still running; a raise without one is noted as "null".
    static void Note(SimpleTrigger& t) {
        GameObject* author = t.AuthorGO();
        raised.push_back(t.name + ":" + (author ? author->name : "null"));
    }
    SimpleTrigger* first = nullptr;
    SimpleTrigger* second = nullptr;
};

class ActionsTest : public kitbag_test::KitbagTest {
protected:
    // Scenes are installed by the base SetUp, so entering one has to follow it. The triggers are
    // plain members, not loaded assets, so OnLoaded is called by hand. Their names end up in the
    // recorded notes.
    void SetUp() override {
        KitbagTest::SetUp();
        raised.clear();
        Enter("a");
        for (auto* t : {&order, &done, &other}) t->OnLoaded();
        order.name = "order";
        done.name = "done";
        other.name = "other";
    }
    // Listening starts immediately, without waiting for a frame.
    Recorder* Record(SimpleTrigger& t) {
        auto* r = GameObject::Create("recorder")->AddComponent<Recorder>();
        r->Listen(t);
        return r;
    }
    SimpleTrigger order, done, other;
};

TEST_F(ActionsTest, DestroyerKeepsTheEarliestOrder) {
    struct DestroyCase {
        const char* what;
        std::vector<std::pair<int, float>> orders;  // (after frame, delay)
        int destructFrame;                          // 0: inside the first order
    };
    // In the third case the second order comes at 0.5 s and would fall due at 5.5 s, so the first
    // one, due at 2 s, stands. In the last it falls due at 0.5 + 0.5 = 1 s; frame 4 only reaches
    // that, so frame 5 destroys.
    const DestroyCase cases[] = {
        {"no delay destroys inside the raise", {{0, 0}}, 0},
        {"2 s at 0.25 s frames: the first frame past 2 s", {{0, 2}}, 9},
        {"a later, longer order does not postpone", {{0, 2}, {2, 5}}, 9},
        {"a later, shorter order brings it forward", {{0, 2}, {2, 0.5f}}, 5},
    };
    // One recorder serves all the cases; the list is cleared at the start of each.
    Record(done);
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.what);
        raised.clear();
        GameObject* crate = GameObject::Create("crate");
        auto* d = GameObject::Create("destroyer")->AddComponent<TriggerToDestroy>();
        d->triggerToDestroy = &order;
        d->triggerOnDestruction = &done;
        d->target = crate;
        Engine::Step(0);  // Start subscribes
        int destructFrame = -1;
        size_t next = 0;
        // Frame 0 takes no step, so orders given there count from time zero. If nothing is
        // destroyed by frame 12, destructFrame stays -1 and the comparison fails.
        for (int frame = 0; frame <= 12 && destructFrame < 0; ++frame) {
            if (frame > 0) Engine::Step(0.25);
            if (d->destructed && destructFrame < 0) destructFrame = frame;
            // Only the next order is compared with the frame, so a case must list its orders by
            // rising frame.
            while (next < c.orders.size() && c.orders[next].first == frame) {
                // Set just before the raise, so that each order comes with its own delay.
                d->delayFromTrigger.SetValue(c.orders[next++].second);
                order.Raise(nullptr);
            }
            // Catches a destruction that happens inside Raise: with delay 0 this records frame 0.
            if (d->destructed && destructFrame < 0) destructFrame = frame;
        }
        EXPECT_EQ(destructFrame, c.destructFrame);
        // A single note, even for the cases with two orders: the destruction is announced once.
        EXPECT_EQ(raised, (std::vector<std::string>{"done:destroyer"}));
        // The target goes 0.02 s later; the destroyer's own object stays.
        engine::Ref<GameObject> target = crate;
        Engine::Step(0.25);
        EXPECT_FALSE(engine::Exists(target));
        EXPECT_TRUE(engine::Exists(d));
        // The destroyer outlives its target and still listens to order, so left in place it could
        // answer the next case's raises.
        engine::DestroyImmediate(d->gameObject());
    }
}

// No target is set, so the component's own object is the one to go. With a 0.5 s delay it is still
// undestroyed after the second 0.25 s frame and destructed in the third.
TEST_F(ActionsTest, DestroyerOnStartRemovesItsOwnObjectAndLogs) {
    auto* d = GameObject::Create("fuse")->AddComponent<TriggerToDestroy>();
    d->onStart = true;
    d->delayFromStart.SetValue(0.5f);
    // Taken while the object is alive, so that its existence can still be asked about after it is
    // gone.
    engine::Ref<GameObject> fuse = d->gameObject();
    DLog::SetDiagnostic(DLog::Level::Verbose);
    // The log goes to stderr, so the capture has to begin before the frame that destroys. The
    // fixture's TearDown turns the diagnostic level off again.
    testing::internal::CaptureStderr();
    Engine::Step(0.25);
    Engine::Step(0.25);
    EXPECT_FALSE(d->destructed);
    Engine::Step(0.25);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(d->destructed);
    EXPECT_NE(log.find("DESTRUCTION (KB)"), std::string::npos) << log;
    EXPECT_NE(log.find("Destruction of fuse is triggered."), std::string::npos) << log;
    // The flag is set before the object disappears, which takes one more frame here.
    Engine::Step(0.25);
    EXPECT_FALSE(engine::Exists(fuse));
}

TEST_F(ActionsTest, PauseTogglesAndRestoresTheTimeScaleInForce) {
    auto* p = GameObject::Create("pause")->AddComponent<TriggerToPause>();
    p->trigger = &order;
    Engine::Step(0);
    // A scale other than 1 shows that resuming brings back the earlier value and not simply normal
    // speed: the raises give 0, 0.5, 0, 0.5.
    engine::Time::timeScale = 0.5f;
    const float expected[] = {0, 0.5f, 0, 0.5f};
    for (float scale : expected) {
        order.Raise(nullptr);
        EXPECT_EQ(engine::Time::timeScale, scale);
    }
    EXPECT_FALSE(p->paused);
    // The time scale is static, so it is put back rather than left at 0.5.
    engine::Time::timeScale = 1;
}

// The push is the offset from the screen centre times forcePower. An offset of (0.1, 0) is
// stretched to length 3, giving 3 * 5 = 15 along x; (0, 4) is already longer than 3, giving 4 * 5
// = 20 along z. A zero offset has no direction to stretch, so it stays zero. With a mass of 1 kg
// the impulse equals the velocity.
TEST_F(ActionsTest, PushTurnsTheScreenOffsetIntoAGroundImpulse) {
    engine::ProjectSettings::Current() = engine::ProjectSettings{};
    engine::Screen::SetResolution(500, 1000);  // aspect 0.5: the centre is (0.5, 1)
    const struct {
        const char* what;
        Vector2 position;
        Vector3 velocity;  // after one push of a 1 kg body, forcePower 5, minAmplitude 3
    } cases[] = {
        {"the centre has no direction", {0.5f, 1}, {0, 0, 0}},
        {"a short offset is stretched to minAmplitude", {0.6f, 1}, {15, 0, 0}},
        {"a long offset is kept; screen y is world z", {0.5f, 5}, {0, 0, 20}},
    };
    Vector2Trigger push;
    push.OnLoaded();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ball = GameObject::Create("ball");
        auto* rb = ball->AddComponent<engine::Rigidbody>();
        // Gravity would add its own velocity during the physics step and spoil the comparison.
        rb->useGravity = false;
        auto* pusher = ball->AddComponent<TriggerToPushRigidbody>();
        pusher->targetBody = rb;
        pusher->pushTrigger = &push;
        Engine::Step(0);
        push.Raise(nullptr, c.position);
        // One fixed step's worth of time, so that physics runs and the impulse shows in the
        // velocity.
        Engine::Step(engine::Time::fixedDeltaTime);
        EXPECT_NEAR((rb->velocity() - c.velocity).magnitude(), 0, 1e-3f) << rb->velocity().x;
        engine::DestroyImmediate(ball);
    }
    engine::Screen::SetResolution(540, 960);
}

// The reloaded scene has the same name as before, so the changed handle and the vanished restarter
// are what prove the reload. The count of 2 is the new "a" plus the additional "b".
TEST_F(ActionsTest, RestartReloadsTheActiveSceneAndLoadsTheAdditionalOneOnTop) {
    const engine::Scene before = engine::SceneManager::GetActiveScene();
    auto* r = GameObject::Create("restarter")->AddComponent<TriggerToRestartScene>();
    r->trigger = &order;
    r->additive = true;
    r->additional.scenePath = "scenes/b.json";
    engine::Ref<GameObject> old = r->gameObject();
    Engine::Step();
    order.Raise(nullptr);
    Engine::Step();
    Engine::Step();
    const engine::Scene now = engine::SceneManager::GetActiveScene();
    EXPECT_EQ(now.name(), "a");
    EXPECT_NE(now, before);
    EXPECT_FALSE(engine::Exists(old));
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("b").IsValid());
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);

    // R restarts too, when allowed.
    auto* byKey = GameObject::Create("byKey")->AddComponent<TriggerToRestartScene>();
    byKey->restartOnR = true;
    Engine::Step();
    using Event = engine::InputEvent;
    engine::Input::QueueEvent(Event::Key(Event::Type::KeyDown, engine::KeyCode::R));
    // Noted before the step that handles the queued key, for comparison afterwards.
    const engine::Scene reloaded = engine::SceneManager::GetActiveScene();
    Engine::Step();
    Engine::Step();
    EXPECT_NE(engine::SceneManager::GetActiveScene(), reloaded);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "a");
    // This restart has no additional scene, so "b" is gone as well.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

// A good path must arrive in scenePath unchanged; a path without a scene file must give exactly
// one error, naming both the field and the path.
TEST_F(ActionsTest, RestartsAdditionalSceneIsAPathThatMustNameAScene) {
    content_support::CheckFieldCases<TriggerToRestartScene>({
        {"additional", "\"scenes/level2.json\"", "\"scenes/level2.json\"",
         [](const TriggerToRestartScene& t) {
             return t.additional.scenePath == "scenes/level2.json";
         }},
    });
    auto errors =
        content_support::FieldErrors<TriggerToRestartScene>("additional", "\"scenes/none.json\"");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/fields/additional: there is no scene file 'scenes/none.json'"),
              std::string::npos)
        << errors[0];
}

class ShooterTest : public ActionsTest {
protected:
    // The pool and timer services are created before the gun that relies on them. The bullet is
    // made with an empty scene handle and serves as the template for shots. Its CacheMe pool
    // setting decides that the copies gather under the "Projectiles" object. The closing
    // zero-length step lets the gun start up without using any cooling time.
    void SetUp() override {
        ActionsTest::SetUp();
        GameObject* services = GameObject::Create("services");
        services->AddComponent<SingletonTimer>();
        services->AddComponent<SingletonPools>();
        bullet = GameObject::Create("Bullet", engine::Scene());
        bullet->AddComponent<CacheMe>()->pool = Pool::Projectiles;
        aim.OnLoaded();
        shooter = GameObject::Create("gun")->AddComponent<TriggerToShoot>();
        shooter->transform()->SetPosition({2, 1, 0});
        shooter->bullet = bullet;
        shooter->shootTrigger = &aim;
        shooter->simpleTrigger = &order;
        shooter->triggerOnShoot = &done;
        shooter->reloadCD.time = 1;
        Record(done);
        Engine::Step(0);
    }
    // Counts waiting bullets as well as flying ones, since inactive children are included.
    static int Projectiles() { return GameObject::Find("Projectiles")->transform()->childCount(); }
    GameObject* bullet = nullptr;
    TriggerToShoot* shooter = nullptr;
    Vector2Trigger aim;
};

TEST_F(ShooterTest, PreloadsItsBulletsAndAimsEachShotAtItsTarget) {
    EXPECT_EQ(Projectiles(), 1000);
    aim.Raise(nullptr, {2, 5});  // straight up from the gun
    EXPECT_EQ(raised, (std::vector<std::string>{"done:gun"}));
    GameObject* shot = nullptr;
    // Preloaded bullets wait inactive, so the active one is the shot.
    for (int i = 0; i < GameObject::Find("Projectiles")->transform()->childCount(); ++i) {
        GameObject* go = GameObject::Find("Projectiles")->transform()->GetChild(i)->gameObject();
        if (go->activeSelf()) shot = go;
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR((shot->transform()->position() - Vector3(2, 1, 0)).magnitude(), 0, 1e-5f);
    EXPECT_NEAR(shot->transform()->eulerAngles().z, 90, 1e-3f);
    // Five frames make 1.25 s, enough to pass the 1 s reload; four would only reach it.
    for (int i = 0; i < 5; ++i) Engine::Step(0.25);
    // (3, 1) lies directly to the right of the gun at (2, 1), so the shot needs no turn.
    GameObject* straight = shooter->Shoot(Vector2(3, 1));
    ASSERT_NE(straight, nullptr);
    EXPECT_NEAR(
        engine::Quaternion::Angle(straight->transform()->rotation(), engine::Quaternion::identity),
        0, 1e-3f);
    EXPECT_EQ(Projectiles(), 1000) << "shots come from the preloaded bullets";
}

// The trigger is raised in all 13 frames, and a shot shows as a new note from done. After the shot
// at frame 0, frame 4 has cooled exactly 1 s and is refused, while frame 5 fires; the same wait
// leads to frame 10.
TEST_F(ShooterTest, FiresAtMostOncePerReloadHoweverOftenRaised) {
    std::vector<int> shotFrames;
    for (int frame = 0; frame <= 12; ++frame) {
        if (frame > 0) Engine::Step(0.25);
        const size_t before = raised.size();
        order.Raise(nullptr);
        if (raised.size() > before) shotFrames.push_back(frame);
    }
    // Ready again in the first frame whose cooling time passes 1 s.
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 5, 10}));
}

TEST_F(ShooterTest, NoBulletMeansNoShotAndAnError) {
    shooter->bullet = nullptr;
    DLog::SetDiagnostic(DLog::Level::Verbose);
    testing::internal::CaptureStderr();
    EXPECT_EQ(shooter->Shoot(Vector2(0, 0)), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SHOOT (KB)"), std::string::npos) << log;
    EXPECT_NE(log.find("There is no bullet for gun"), std::string::npos) << log;
    EXPECT_TRUE(raised.empty());
    // A failed shot does not start the cooldown, so the gun can fire once it has a bullet.
    EXPECT_TRUE(shooter->reloadCD.Ready());
}

// The funnel lists other twice, yet merged is raised once per raise of other. The author changes
// at each hop: the fan for its two outputs, then the funnel.
TEST_F(ActionsTest, RelaysRaiseTheirOutputsAsAuthors) {
    auto* fan = GameObject::Create("fan")->AddComponent<TriggerToTriggers>();
    fan->input = &order;
    fan->output = {&done, &other};
    SimpleTrigger merged;
    merged.OnLoaded();
    merged.name = "merged";
    auto* funnel = GameObject::Create("funnel")->AddComponent<TriggersToTrigger>();
    funnel->input = {&other, &other};
    funnel->output = &merged;
    // Recorders subscribe here and the relays in the step below, so the note for other comes ahead
    // of the funnel's raise.
    Record(done);
    Record(other);
    Record(merged);
    Engine::Step(0);
    order.Raise(nullptr);
    EXPECT_EQ(raised, (std::vector<std::string>{"done:fan", "other:fan", "merged:funnel"}));
    raised.clear();
    // The funnel stays enabled, but its input is raised only by the fan, so the whole chain falls
    // silent.
    fan->SetEnabled(false);
    order.Raise(nullptr);
    EXPECT_TRUE(raised.empty());
}

}  // namespace
