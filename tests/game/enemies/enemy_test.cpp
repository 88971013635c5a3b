// The guard on a real world with its prefab: the reaction and shot timing, the sight boundaries,
// the turns of each rotation style, patrol orders and waits, hearing, death (coins, weapon), the
// silhouette and the guard content rules.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/enemies/coin_drop.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/guard_content_check.h"
#include "game/player/camera_controller2.h"
#include "guard_world.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::Enemy;
using guard_test::GuardWorld;

// Each test keeps its own clock by adding FRAME after every Engine::Step, which presumes that a
// step advances the game by 1/60 s. An event is noticed only at the end of the step it happens in,
// so the time tolerances are written as multiples of FRAME.
constexpr float FRAME = 1.0f / 60.0f;

// Adds nothing to the fixture. The guards, the runner, the kills manager and the controller that
// the tests use all come from GuardWorld.
class EnemyTest : public GuardWorld {};

// --- reaction and shot ---

TEST_F(EnemyTest, ACharacterInSightIsAimedAtAfterAThirdOfTheDelayAndShotAfterTheDelayMore) {
    Enemy* e = Guard({0, 0, 5}, 180);  // looking at the runner, 5 units away
    ASSERT_NE(e, nullptr);
    // Sight reaches half of visionDistance, so 12 means 6 units: the runner 5 units away is
    // inside.
    e->visionDistance = 12;
    e->visionAng = 80;
    e->fireDelay = 0.5f;
    game::Character* c = Player({0, 0, 0});
    ASSERT_NE(c, nullptr);
    float t = 0, targetedAt = -1, shotAt = -1;
    // Stops at the shot or after 2 s. A time that was never recorded stays at -1 and fails the
    // checks below.
    for (int i = 0; i < 120 && shotAt < 0; ++i) {
        engine::Engine::Step();
        t += FRAME;
        if (e->targeted && targetedAt < 0) targetedAt = t;
        if (e->shooted) shotAt = t;
    }
    // The reaction takes 0.33 of fireDelay: 0.33 * 0.5 = 0.165 s. The shot follows a full
    // fireDelay after that, at 0.165 + 0.5 = 0.665 s. The extra 1e-4 absorbs the rounding of the
    // summed frame times.
    EXPECT_NEAR(targetedAt, 0.165f, FRAME + 1e-4f);
    EXPECT_NEAR(shotAt, 0.665f, FRAME + 1e-4f);
    EXPECT_TRUE(c->dead) << "the shot kills the character";
    EXPECT_FALSE(c->enabled());
}

TEST_F(EnemyTest, LosingSightResetsTheReactionAndTurnsBack) {
    Enemy* e = Guard({0, 0, 5}, 180);
    e->visionDistance = 12;
    e->visionAng = 80;
    game::Character* c = Player({0, 0, 0});
    // 0.1 s is less than the 0.165 s reaction, so the timer is running but the guard is not aiming
    // yet.
    Steps(6);  // 0.1 s of noticing
    EXPECT_GT(e->reactTimer, 0.05f);
    EXPECT_FALSE(e->targeted);
    c->transform()->SetPosition({0, 0, -5});  // 10 away: out of range
    Steps(1);
    EXPECT_EQ(e->reactTimer, 0);
    c->transform()->SetPosition({0, 0, 0});
    float t = 0;
    while (!e->targeted && t < 1) {
        engine::Engine::Step();
        t += FRAME;
    }
    // Had the first 0.1 s been kept, aiming would begin after about 0.065 s, well outside the
    // tolerance of one frame.
    EXPECT_NEAR(t, 0.165f, FRAME + 1e-4f) << "the second sighting needs the full reaction again";
    // Targeted, then lost: the turn back to the yaw before targeting, and ready again.
    c->transform()->SetPosition({0, 0, -5});
    // A single step without sight must undo the whole aiming state: the target, the shot countdown
    // in prefire, and the busy state that ready reports.
    Steps(1);
    EXPECT_FALSE(e->targeted);
    EXPECT_TRUE(e->ready);
    EXPECT_EQ(e->prefire, 0);
    Steps(40);
    EXPECT_NEAR(std::fabs(AngleDiff(Yaw(e), 180)), 0, 0.5f);
    EXPECT_FALSE(c->dead);
}

TEST_F(EnemyTest, NoShotAtADeadCharacter) {
    Enemy* e = Guard({0, 0, 5}, 180);
    e->visionDistance = 12;
    e->visionAng = 80;
    game::Character* c = Player({0, 0, 0});
    // The runner dies before the first step, so the guard never gets a moment with a living
    // target.
    c->Death(Vector3::zero, true);
    ASSERT_TRUE(c->dead);
    // 1 s is longer than the 0.665 s a guard with a 0.5 s delay needs from sighting to shot, so a
    // shot would have had time to come.
    Steps(60);
    EXPECT_FALSE(e->targeted);
    EXPECT_FALSE(e->shooted);
}

TEST_F(EnemyTest, NoShotOnceTheLevelIsNoLongerPlayed) {
    Enemy* e = Guard({0, 0, 5}, 180);
    e->visionDistance = 12;
    e->visionAng = 80;
    GameObject* cam = GameObject::Create("Camera");
    auto* camera = cam->AddComponent<game::CameraController2>();
    // The controller is given the camera by hand, because this test builds its own. Switching that
    // camera off below is the only sign of the level's end that the guard gets; the runner stays
    // alive and in plain sight.
    controller->gameCamera = camera;
    game::Character* c = Player({0, 0, 0});
    camera->target = c->transform();
    camera->SetEnabled(false);  // the level ended: the game camera is off
    Steps(60);
    EXPECT_FALSE(e->shooted);
    EXPECT_FALSE(c->dead);
}

// --- sight boundaries ---

struct SightCase {
    const char* what;
    Vector3 player;  // the guard stands at the origin looking along +z
    bool wall;       // a wall between them, from the floor up to 0.3
    bool seen;
};

// Range here is 12 / 2 = 6 and the half angle is 40 degrees. The rows above and below the guard
// stay within that range, so distance does not decide them: 4 / cos 41 is about 5.30 units, 4 /
// cos 39 about 5.15, and (0, -3, 4) is exactly 5 away.
TEST_F(EnemyTest, SightBoundaries) {
    const SightCase cases[] = {
        {"straight ahead in range", {0, 0, 4}, false, true},
        {"exactly at half the vision distance", {0, 0, 6}, false, true},
        {"just beyond it", {0, 0, 6.01f}, false, false},
        {"inside the half angle", {std::sin(0.6f) * 4, 0, std::cos(0.6f) * 4}, false, true},
        {"outside the half angle", {std::sin(0.8f) * 4, 0, std::cos(0.8f) * 4}, false, false},
        {"behind", {0, 0, -3}, false, false},
        {"41 degrees above", {0, std::tan(41 * 0.0174533f) * 4, 4}, false, false},
        {"39 degrees above", {0, std::tan(39 * 0.0174533f) * 4, 4}, false, true},
        {"far below", {0, -3, 4}, false, true},
        {"a low wall struck 0.25 above the guard", {0, 0, 4}, true, false},
    };
    for (const SightCase& sc : cases) {
        SCOPED_TRACE(sc.what);
        // The guard really stands at z 10, not at the origin. The table holds offsets from it,
        // which are added when the runner is made.
        Enemy* e = Guard({0, 0, 10}, 0);
        e->visionDistance = 12;
        e->visionAng = 80;  // half angle 40 degrees: 0.6 rad is inside, 0.8 rad outside
        GameObject* wall = nullptr;
        // The wall fills z 11.5 to 12, between the guard at 10 and the runner at 14. Its top at
        // 0.3 is just above the sight line at 0.25, so a line cast any higher than the top would
        // miss it.
        if (sc.wall) wall = Block("low wall", {-3, 0, 11.5f}, {3, 0.3f, 12}, "Wall")->gameObject();
        // The guard and the wall get their step before this case's runner exists. No step follows
        // until CanSee is asked, so the runner is judged exactly where the table puts it.
        Steps(1);
        // A stand-in character: only its position matters to the sight test.
        GameObject* prefab = engine::Assets::LoadPrefab("prefabs/runner.json");
        GameObject* go = engine::Instantiate(prefab, Vector3(0, 0, 10) + sc.player,
                                             engine::Quaternion::identity);
        auto* c = go->GetComponent<game::Character>();
        c->SetEnabled(false);  // stays where it is put
        controller->player = c;
        // The sight test reads an enabled character; switch it on only for the question.
        c->SetEnabled(true);
        EXPECT_EQ(e->CanSee(), sc.seen);
        // Cleared before the runner is destroyed, so that the controller does not keep pointing at
        // an object that is gone. Destroying at once, not at the end of a step, leaves the next
        // case without this guard, runner or wall.
        controller->player = nullptr;
        engine::DestroyImmediate(go);
        engine::DestroyImmediate(e->gameObject());
        if (wall) engine::DestroyImmediate(wall);
    }
}

// The tall see-through wall: its pillars hide the runner from a guard, its doorway does not.
TEST_F(EnemyTest, TheTallWallsPillarsBlockSightAndItsDoorwayDoesNot) {
    struct Case {
        const char* what;
        // A world position, unlike the offset in SightCase.
        Vector3 player;  // the guard stands at (0, 0, 10) looking along +z; the wall is at z 12
        bool seen;
    };
    // With visionDistance 12 and visionAng 120 the limits are 6 units and 60 degrees to each side.
    // The pillar rows are 4 * sqrt(2), about 5.66 units away, at 45 degrees, so only the wall can
    // hide the runner. Their sight lines cross the wall at x = -2 and x = 2.
    const Case cases[] = {
        {"through the doorway", {0, 0, 14}, true},
        {"behind the left pillar", {-4, 0, 14}, false},
        {"behind the right pillar", {4, 0, 14}, false},
    };
    GameObject* prefab = engine::Assets::LoadPrefab("prefabs/see_through_wall.json");
    ASSERT_NE(prefab, nullptr);
    // One wall serves all the cases, so it is made outside the loop and destroyed after it.
    GameObject* wall = engine::Instantiate(prefab, Vector3(0, 0, 12), engine::Quaternion::identity);
    for (const Case& sc : cases) {
        SCOPED_TRACE(sc.what);
        Enemy* e = Guard({0, 0, 10}, 0);
        e->visionDistance = 12;
        e->visionAng = 120;
        Steps(1);
        GameObject* go = engine::Instantiate(engine::Assets::LoadPrefab("prefabs/runner.json"),
                                             sc.player, engine::Quaternion::identity);
        auto* c = go->GetComponent<game::Character>();
        controller->player = c;
        EXPECT_EQ(e->CanSee(), sc.seen);
        controller->player = nullptr;
        engine::DestroyImmediate(go);
        engine::DestroyImmediate(e->gameObject());
    }
    engine::DestroyImmediate(wall);
}

// --- rotational styles ---

struct TurnCase {
    Enemy::RotationStyle style;
    const char* first;   // the state of the first turn
    const char* second;  // and of the second
};

TEST_F(EnemyTest, EachRotationStyleTurnsHalfACircleOnTimeWithItsTriggers) {
    // The words of a style name do not match the turn states: LeftRight starts with TurnR and
    // RightLeft with TurnL. Check this table before changing either the names or the triggers.
    const TurnCase cases[] = {
        {Enemy::RotationStyle::LeftRight, "TurnR", "TurnL"},
        {Enemy::RotationStyle::RightLeft, "TurnL", "TurnR"},
        {Enemy::RotationStyle::RightRight, "TurnR", "TurnR"},
        {Enemy::RotationStyle::LeftLeft, "TurnL", "TurnL"},
    };
    Player({0, 0, -20});  // far away, out of sight
    for (const TurnCase& tc : cases) {
        SCOPED_TRACE(static_cast<int>(tc.style));
        Enemy* e = Guard({0, 0, 10}, 30);
        e->rotationStyle = tc.style;
        e->lookTime = 1.5f;
        e->timeOffset = 0.5f;
        e->rotationTime = 1;
        e->visionDistance = 8;
        e->visionAng = 60;
        std::vector<std::string> turns;
        std::vector<float> starts, yawsAfter;
        float t = 0;
        bool wasTurning = false;
        // Leaves the loop on the step that first shows the second turn, which the mid-turn check
        // below relies on. The second turn is due at 4.5 s, so the limit of 7 s leaves room.
        for (int i = 0; i < 60 * 7 && turns.size() < 2; ++i) {
            engine::Engine::Step();
            t += FRAME;
            const std::string s = AnimState(e);
            const bool turning = s == "TurnL" || s == "TurnR";
            // Counts only the step on which a turn begins. Two turns in the same direction still
            // count as two, because the guard stands between them and wasTurning falls back to
            // false.
            if (turning && !wasTurning) {
                turns.push_back(s);
                starts.push_back(t);
            }
            wasTurning = turning;
        }
        ASSERT_EQ(turns.size(), 2u);
        EXPECT_EQ(turns[0], tc.first);
        EXPECT_EQ(turns[1], tc.second);
        // First turn after lookTime + timeOffset; the next lookTime after the first has ended.
        EXPECT_NEAR(starts[0], 2.0f, 2 * FRAME);
        // The first turn starts at 1.5 + 0.5 = 2 s and ends at 3 s, and the second starts at 3 +
        // 1.5 = 4.5 s. timeOffset delays the first turn only.
        EXPECT_NEAR(starts[1], 2.0f + 1 + 1.5f, 4 * FRAME);
        // Halfway through the second turn the guard faces sideways; once done, exactly back.
        Steps(30);
        // The first turn has brought the yaw from 30 to 210. Half of rotationTime into the second,
        // a right turn stands near 300 (+90) and a left turn near 120 (-90). A turn averages 3
        // degrees a frame, so the tolerance of 6 is about two frames.
        const float mid = AngleDiff(Yaw(e), 30 + 180);
        EXPECT_NEAR(std::fabs(mid), 90, 6);
        EXPECT_EQ(mid > 0, std::string(tc.second) == "TurnR") << "right turns are clockwise";
        // Makes 70 steps since the turn began: past its end at 60, but far short of the next turn,
        // which waits another 1.5 s.
        Steps(40);
        EXPECT_TRUE(e->ready);
        EXPECT_NEAR(AngleDiff(Yaw(e), 30), 0, 0.05f) << "two half turns bring it back exactly";
        engine::DestroyImmediate(e->gameObject());
    }
}

TEST_F(EnemyTest, RandomStyleTurnsBothWaysAndForceRotateBringsTheTurnForward) {
    // A fixed seed makes the same turns come up on every run, so the check that both directions
    // occur cannot fail by chance.
    engine::Random::InitState(7);
    Player({0, 0, -20});
    Enemy* e = Guard({0, 0, 10}, 0);
    e->rotationStyle = Enemy::RotationStyle::Random;
    e->lookTime = 0.3f;
    e->rotationTime = 0.5f;
    e->visionDistance = 8;
    e->visionAng = 60;
    int left = 0, right = 0;
    bool wasTurning = false;
    // One look and one turn take 0.3 + 0.5 = 0.8 s, so 12 s hold roughly 15 turns.
    for (int i = 0; i < 60 * 12; ++i) {
        engine::Engine::Step();
        const std::string s = AnimState(e);
        const bool turning = s == "TurnL" || s == "TurnR";
        // The conditional picks one of the two counters itself, not a copy, and the ++ outside the
        // brackets raises it.
        if (turning && !wasTurning) (s == "TurnL" ? left : right)++;
        wasTurning = turning;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // 0.8 s after ForceRotate the next turn starts, however long the look time.
    Enemy* f = Guard({5, 0, 10}, 0);
    // With a look time of 20 s no scheduled turn can start within the 3 s the loop below allows,
    // so a turn seen there comes from ForceRotate.
    f->lookTime = 20;
    f->rotationTime = 1;
    f->visionDistance = 8;
    f->visionAng = 60;
    Steps(2);
    f->ForceRotate();
    float t = 0;
    while (AnimState(f) == "Idle" && t < 3) {
        engine::Engine::Step();
        t += FRAME;
    }
    EXPECT_NEAR(t, 0.8f, 2 * FRAME);
}

// --- patrol ---

struct PatrolCase {
    bool cycled;
    // The values nPatrolPoint takes, one entry for each change, beginning with the first target.
    std::vector<int> order;
};

TEST_F(EnemyTest, PatrolRoutesAreVisitedInOrderWithTheirWaits) {
    // Back and forth, the route reverses at point 2 and again at point 0 without naming an end
    // twice. Cycled, it goes from point 2 straight to point 0.
    const PatrolCase cases[] = {
        {false, {0, 1, 2, 1, 0, 1, 2}},
        {true, {0, 1, 2, 0, 1, 2}},
    };
    Player({0, 0, -25});
    for (const PatrolCase& pc : cases) {
        SCOPED_TRACE(pc.cycled ? "cycled" : "back and forth");
        GameObject* route = GameObject::Create("route");
        const Vector3 pts[] = {{-3, 0, 10}, {0, 0, 13}, {3, 0, 10}};
        for (const Vector3& p : pts) {
            GameObject* point = GameObject::Create("point");
            point->transform()->SetParent(route->transform(), false);
            point->transform()->SetPosition(p);
        }
        // Starts 3 units short of point 0, so the guard first stands for wait1 and then has a real
        // walk of 1 s at speed 3 before its first wait on the route.
        Enemy* e = Guard({-3, 0, 7}, 0);
        e->aiStyle = Enemy::AIStyle::Patrol;
        e->points = route;
        e->cycled = pc.cycled;
        e->wait1 = 0.5f;
        e->wait2 = 1.0f;
        e->walkSpeed = 3;
        e->rotationTime = 0.05f;  // turns too quick to add to the waits
        e->visionDistance = 6;
        e->visionAng = 40;
        std::vector<int> order;
        std::vector<float> waits;  // each stretch of standing
        float t = 0, standStart = 0;
        // No point has this index, so the very first target is recorded as a change.
        int last = -99;
        bool standing = true;
        for (int i = 0; i < 60 * 30 && order.size() < pc.order.size(); ++i) {
            engine::Engine::Step();
            t += FRAME;
            if (e->nPatrolPoint != last) {
                last = e->nPatrolPoint;
                order.push_back(last);
            }
            // A stretch is stored when the guard walks off, measured from the step it came to
            // rest. The guard begins at rest with standStart 0, so waits[0] is the wait before the
            // first walk. standing must be updated after both comparisons, or neither change would
            // be seen.
            if (standing && !e->Standing()) waits.push_back(t - standStart);
            if (!standing && e->Standing()) standStart = t;
            standing = e->Standing();
        }
        EXPECT_EQ(order, pc.order);
        // The checks below read four entries, so a shorter list has to end the test here.
        ASSERT_GE(waits.size(), 4u);
        // The start waits wait1; point 0 is an end (wait2), point 1 a middle point (wait1),
        // point 2 an end of a back-and-forth route but a middle point of a loop.
        EXPECT_NEAR(waits[0], 0.5f, 2 * FRAME);
        EXPECT_NEAR(waits[1], 1.0f, 2 * FRAME);
        EXPECT_NEAR(waits[2], 0.5f, 2 * FRAME);
        EXPECT_NEAR(waits[3], pc.cycled ? 0.5f : 1.0f, 2 * FRAME);
        engine::DestroyImmediate(e->gameObject());
        engine::DestroyImmediate(route);
    }
}

TEST_F(EnemyTest, ARouteOfOnePointOrABadStyleMakesTheGuardStand) {
    Player({0, 0, -25});
    GameObject* route = GameObject::Create("route");
    GameObject* point = GameObject::Create("point");
    point->transform()->SetParent(route->transform(), false);
    // The lone point lies 5 units along x from the guard, so any walk towards it would show in the
    // x position.
    point->transform()->SetPosition({5, 0, 10});
    Enemy* patrol = Guard({0, 0, 10}, 0);
    patrol->aiStyle = Enemy::AIStyle::Patrol;
    patrol->points = route;
    patrol->walkSpeed = 3;
    Enemy* odd = Guard({-5, 0, 10}, 0);
    // 9 is not a declared style; the cast imitates a bad number in the content. The guard must
    // stay idle without turning, and HasValidStyle must report it.
    odd->rotationStyle = static_cast<Enemy::RotationStyle>(9);
    odd->lookTime = 0.2f;
    odd->rotationTime = 0.5f;
    Steps(120);
    EXPECT_NEAR(patrol->transform()->position().x, 0, 1e-3f);
    EXPECT_TRUE(patrol->Standing());
    EXPECT_EQ(AnimState(odd), "Idle");
    EXPECT_NEAR(AngleDiff(Yaw(odd), 0), 0, 1e-3f);
    EXPECT_FALSE(patrol->HasValidStyle());
    EXPECT_FALSE(odd->HasValidStyle());
}

// --- hearing ---

TEST_F(EnemyTest, HearingTurnsToANoiseInsideTheRangeAndBackAfterTheHearingTime) {
    Player({0, 0, -25});
    Enemy* e = Guard({0, 0, 10}, 0);
    e->canHear = true;
    e->hearingRange = 5;
    e->hearingTime = 1;
    // Puts the scheduled turns far beyond the end of the test, so a change of yaw can only come
    // from hearing.
    e->lookTime = 100;
    e->visionDistance = 6;
    e->visionAng = 40;
    Enemy* deaf = Guard({3, 0, 10}, 0);
    deaf->lookTime = 100;
    deaf->visionDistance = 6;
    deaf->visionAng = 40;
    Steps(2);
    kills->onNoise.Invoke(Vector3(-5.01f, 0, 10));  // just outside
    Steps(30);
    EXPECT_FALSE(e->heardPlayer);
    EXPECT_NEAR(AngleDiff(Yaw(e), 0), 0, 1e-3f);
    kills->onNoise.Invoke(Vector3(-4.9f, 0, 10));  // inside: the guard faces -x
    EXPECT_FALSE(deaf->heardPlayer) << "canHear off";
    // Checked before any step: heardPlayer is set while the noise is being announced, and only the
    // turn itself takes time.
    EXPECT_TRUE(e->heardPlayer);
    Steps(20);
    // The noise lies towards -x from the guard. Yaw 0 is +z and grows clockwise, so -x is 270.
    EXPECT_NEAR(AngleDiff(Yaw(e), 270), 0, 0.5f);
    EXPECT_NEAR(AngleDiff(Yaw(deaf), 0), 0, 1e-3f);
    Steps(60 + 40);  // the hearing time, then the 0.5 s turn back
    EXPECT_FALSE(e->heardPlayer);
    EXPECT_NEAR(AngleDiff(Yaw(e), 0), 0, 0.5f);
}

TEST_F(EnemyTest, ADeadGuardIgnoresNoises) {
    Player({0, 0, -25});
    Enemy* e = Guard({0, 0, 10}, 0);
    e->canHear = true;
    e->hearingRange = 5;
    e->hearingTime = 1;
    Steps(2);
    // Killed first, then given a noise 2 units away, well inside its range of 5, so distance
    // cannot be why it is ignored.
    e->EnableRagdoll(Vector3::zero, false);
    kills->onNoise.Invoke(Vector3(-2, 0, 10));
    Steps(20);
    EXPECT_FALSE(e->heardPlayer);
    EXPECT_NEAR(AngleDiff(Yaw(e), 0), 0, 1e-3f);
}

TEST_F(EnemyTest, TheHearingMarkShowsOnAListenerOnlyPulsesAtANoiseAndGoesAtDeath) {
    Player({0, 0, -25});
    Enemy* e = Guard({0, 0, 10}, 0);
    e->canHear = true;
    e->hearingRange = 5;
    e->hearingTime = 1;
    e->lookTime = 100;
    Enemy* deaf = Guard({3, 0, 10}, 0);
    deaf->lookTime = 100;
    ASSERT_NE(e->hearingMark.Get(), nullptr) << "the prefab sets the mark";
    // Two guards from one prefab must each own a mark, or hiding the deaf guard's would hide the
    // listener's too.
    ASSERT_NE(e->hearingMark.Get(), deaf->hearingMark.Get());
    Steps(2);
    EXPECT_TRUE(e->hearingMark->activeInHierarchy());
    EXPECT_FALSE(deaf->hearingMark->activeInHierarchy());

    engine::Transform* mark = e->hearingMark->transform();
    const Vector3 rest = mark->localScale();
    kills->onNoise.Invoke(Vector3(-2, 0, 10));
    float widest = rest.x;
    // Keeps the largest width over 0.2 s, so the test does not depend on which frame the pulse
    // peaks in.
    for (int i = 0; i < 12; ++i) {
        Steps(1);
        widest = std::max(widest, mark->localScale().x);
    }
    EXPECT_GT(widest, rest.x * 1.1f) << "a heard noise pulses the mark";
    // A pulse that took the current, already widened scale as its resting size would end too
    // large, and repeated noises would make the mark grow.
    kills->onNoise.Invoke(Vector3(-2, 0, 10));  // again mid-pulse: it still ends at rest
    Steps(60);
    EXPECT_NEAR(mark->localScale().x, rest.x, 1e-4f);
    EXPECT_NEAR(mark->localScale().z, rest.z, 1e-4f);

    kills->onNoise.Invoke(Vector3(-2, 0, 10));
    // Three steps leave the mark in the middle of a pulse. Death must hide it and restore its
    // scale at once, and the ten steps afterwards show that the interrupted pulse does not bring
    // it back.
    Steps(3);
    e->EnableRagdoll(Vector3::zero, false);
    EXPECT_FALSE(e->hearingMark->activeSelf()) << "a dead guard hears nothing";
    EXPECT_NEAR(mark->localScale().x, rest.x, 1e-4f);
    Steps(10);
    EXPECT_FALSE(e->hearingMark->activeSelf());
}

// --- death ---

TEST_F(EnemyTest, ARagdollDeathMakesTheCoinsAndDropsTheWeaponOnTime) {
    // Zero coins must make none, while the weapon still drops at the same times.
    for (int coins : {0, 5}) {
        SCOPED_TRACE(coins);
        Player({0, 0, -25});
        Enemy* e = Guard({0, 0, 10}, 0);
        e->coinsAmound = coins;
        Steps(2);
        const size_t before = engine::FindObjectsOfType<game::CoinDrop>().size();
        engine::Rigidbody* weapon = e->weapon.Get();
        ASSERT_NE(weapon, nullptr);
        auto* gunCollider = weapon->GetComponent<engine::Collider>();
        ASSERT_NE(gunCollider, nullptr);
        // Remembered because the drop is recognised by the weapon's parent no longer being the
        // hand.
        engine::Transform* hand = weapon->transform()->parent();
        // Everything checked before the loop must hold as soon as this call returns, without a
        // step: the guard, cone, laser and animator off, the ragdoll on, the coins made. Only the
        // weapon follows later, leaving the hand at 0.2 s and getting its collider at 0.3 s.
        e->EnableRagdoll({0, 2, 4}, true);
        EXPECT_FALSE(e->enabled());
        EXPECT_TRUE(e->rootBone->gameObject()->activeSelf());
        EXPECT_FALSE(e->cone->gameObject()->activeSelf());
        EXPECT_FALSE(e->laser->gameObject()->activeSelf());
        EXPECT_FALSE(e->animator->enabled());
        EXPECT_EQ(engine::FindObjectsOfType<game::CoinDrop>().size() - before,
                  static_cast<size_t>(coins));
        float t = 0;
        float detachedAt = -1, colliderAt = -1;
        for (int i = 0; i < 40; ++i) {
            engine::Engine::Step();
            t += FRAME;
            if (detachedAt < 0 && weapon->transform()->parent() != hand) {
                detachedAt = t;
                // On the very step it leaves the hand the weapon must already be moved by physics,
                // or it would hang in the air.
                EXPECT_FALSE(weapon->isKinematic);
            }
            if (colliderAt < 0 && gunCollider->enabled()) colliderAt = t;
        }
        EXPECT_NEAR(detachedAt, 0.2f, FRAME + 1e-4f);
        EXPECT_NEAR(colliderAt, 0.3f, FRAME + 1e-4f);
        // Coins, guard and runner are removed by hand, because both rounds share one world and
        // each makes its own guard and runner.
        for (game::CoinDrop* c : engine::FindObjectsOfType<game::CoinDrop>())
            engine::DestroyImmediate(c->gameObject());
        engine::DestroyImmediate(e->gameObject());
        engine::DestroyImmediate(controller->player->gameObject());
    }
}

// --- silhouette ---

TEST_F(EnemyTest, TheSilhouetteShowsWhileTheCharacterIsWithinTwentyUnits) {
    Enemy* e = Guard({0, 0, 10}, 0);
    e->lookTime = 100;
    game::Character* c = Player({0, 0, -15});  // 25 away
    Steps(10);
    ASSERT_TRUE(e->charRenderer && e->charGunRenderer);
    // Two materials is the resting count for both body and gun. The silhouette is added as a third
    // and last one, so the first two keep their places.
    EXPECT_EQ(e->charRenderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(e->charGunRenderer->sharedMaterials().size(), 2u);
    c->transform()->SetPosition({0, 0, -5});  // 15 away
    Steps(10);
    // Must end the test on failure, since the next line reads the third entry.
    ASSERT_EQ(e->charRenderer->sharedMaterials().size(), 3u);
    EXPECT_EQ(e->charRenderer->sharedMaterials()[2], e->silhouette);
    EXPECT_EQ(e->charGunRenderer->sharedMaterials().size(), 3u);
    // No step follows, so the silhouette has to be taken off within this call.
    e->EnableRagdoll(Vector3::zero, false);
    EXPECT_EQ(e->charRenderer->sharedMaterials().size(), 2u) << "a dead guard shows no silhouette";
}

// --- the cone follows the guard's settings and state ---

TEST_F(EnemyTest, TheConeTakesTheGuardsRangeAndTurnsAlarmedWhileItSees) {
    Enemy* e = Guard({0, 0, 5}, 180);
    e->visionDistance = 12;
    e->visionAng = 70;
    Player({0, 0, -20});
    Steps(2);
    ASSERT_TRUE(e->cone && e->coneRenderer);
    // The cone is drawn with half of visionDistance, 12 / 2 = 6, the same reach that sight has,
    // but with the full visionAng, not half of it.
    EXPECT_FLOAT_EQ(e->cone->viewRadius, 6);
    EXPECT_FLOAT_EQ(e->cone->viewAngle, 70);
    EXPECT_EQ(e->coneRenderer->sharedMaterial(), e->calm);
    // From 25 units away to 4 units straight ahead, inside the range of 6. The colour must follow
    // within two steps.
    controller->player->transform()->SetPosition({0, 0, 1});
    Steps(2);
    EXPECT_EQ(e->coneRenderer->sharedMaterial(), e->aggro);
}

// --- content rules ---

TEST_F(EnemyTest, TheValidatorReportsBadStylesShortRoutesAndWrongMaterialCounts) {
    Enemy* good = Guard({0, 0, 10}, 0);
    std::vector<engine::ContentError> errors;
    game::GuardContentCheck::Check("scenes/x.json", {good->gameObject()}, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);

    // Carries three faults at once: an undeclared rotation style, a patrol route with a single
    // point, and a gun with one material in place of two. The checks below also fix the order in
    // which they are reported.
    Enemy* bad = Guard({4, 0, 10}, 0);
    bad->aiStyle = Enemy::AIStyle::Patrol;
    bad->points = GameObject::Create("lonely route");
    GameObject::Create("p")->transform()->SetParent(bad->points->transform(), false);
    bad->rotationStyle = static_cast<Enemy::RotationStyle>(5);
    bad->charGunRenderer->SetSharedMaterials({bad->charGunRenderer->sharedMaterial()});
    game::GuardContentCheck::Check("scenes/x.json", {bad->gameObject()}, errors);
    // The messages are read by index, so a wrong count has to end the test first.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].message.find("rotationStyle 5"), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[1].message.find("at least two points"), std::string::npos)
        << errors[1].message;
    EXPECT_NE(errors[2].message.find("exactly two materials"), std::string::npos)
        << errors[2].message;
    for (const auto& err : errors) EXPECT_EQ(err.file, "scenes/x.json");
    // Emptied so that the messages of the previous check cannot satisfy the next one.
    errors.clear();
    // The earlier faults are still in place, so only the first message is checked and the number
    // of errors is left open.
    bad->aiStyle = static_cast<Enemy::AIStyle>(3);
    game::GuardContentCheck::Check("scenes/x.json", {bad->gameObject()}, errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].message.find("aiStyle 3"), std::string::npos) << errors[0].message;
}

}  // namespace
