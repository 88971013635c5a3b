// The kill referee on a real world: strikes that land before the guard fires, once; the hit
// cooldown between two guards; a strike whose guard is already dead, or whose striker was shot
// meanwhile; the magnetic pull; crawling; noises.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/enemies/coin_drop.h"
#include "guard_world.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::Enemy;
using guard_test::GuardWorld;

// Puts guards and a runner at chosen distances, steps the world and reads the referee's kill
// count, pull, crawling and noises. A strike has two stages: DoHit starts it, and the kill comes
// after the character's hitDelay, so tests can change the guard or the striker in between. Strikes
// begin by themselves once play has started and a guard is in reach; tests that call DoHit
// themselves keep the guard 10 away to rule that out.
constexpr float FRAME = 1.0f / 60.0f;

class KillsManagerTest : public GuardWorld {
protected:
    // A guard that only stands and looks along `yaw`.
    Enemy* Standing(const Vector3& at, float yaw) {
        Enemy* e = Guard(at, yaw);
        // The long lookTime keeps the guard from turning during a test, and with no coins to drop
        // the scene holds only what the test placed.
        e->lookTime = 1000;
        e->visionDistance = 12;
        e->visionAng = 80;
        e->coinsAmound = 0;
        return e;
    }
};

TEST_F(KillsManagerTest, ACharacterReachingAGuardBeforeItFiresKillsItOnce) {
    Enemy* e = Standing({0, 0, 4}, 180);  // facing the runner: it sees it from the start
    game::Character* c = Player({0, 0, 0});
    ASSERT_NEAR(c->hitDelay, 0.3f, 1e-6f);
    Drive({0, 1}, 1);
    float t = 0;
    // The runner has to cover about 1.2 to bring the guard within the reach of 2.8, and the blow
    // lands 0.3 s later. To beat the 0.665 s limit the strike must therefore start before 0.365 s.
    while (e->enabled() && t < 2) {
        engine::Engine::Step();
        t += FRAME;
    }
    EXPECT_FALSE(e->enabled()) << "struck down";
    EXPECT_LT(t, 0.665f) << "before its shot was due";
    EXPECT_FALSE(e->shooted);
    EXPECT_FALSE(c->dead);
    EXPECT_EQ(kills->GetKills(), 1);
    Steps(120);
    EXPECT_EQ(kills->GetKills(), 1) << "a dead guard is never struck again";
    kills->KillEnemy(e, false);
    EXPECT_EQ(kills->GetKills(), 1) << "nor killed twice";
}

TEST_F(KillsManagerTest, APendingStrikeOnAGuardThatDiedMeanwhileDoesNothing) {
    Enemy* e = Standing({0, 0, 10}, 0);
    game::Character* c = Player({0, 0, 0});
    (void)c;
    Steps(1);
    kills->DoHit(e);
    kills->KillEnemy(e, false);  // killed another way before the strike lands
    EXPECT_EQ(kills->GetKills(), 1);
    // Half a second outlasts the 0.3 s delay, so the pending strike has come due; if it still
    // counted, the total would be 2.
    Steps(30);
    EXPECT_EQ(kills->GetKills(), 1);
}

TEST_F(KillsManagerTest, AGuardThatShootsDuringTheHitDelaySurvives) {
    Enemy* e = Standing({0, 0, 10}, 0);
    game::Character* c = Player({0, 0, 0});
    Steps(1);
    kills->DoHit(e);
    c->Death({0, 0, -5}, true);  // the shot lands first
    Steps(40);
    EXPECT_TRUE(e->enabled());
    EXPECT_EQ(kills->GetKills(), 0);
}

TEST_F(KillsManagerTest, TwoGuardsSideBySideAreStruckAtLeastTheCooldownApart) {
    // Each guard is about 2.57 from the runner, inside the reach of 2.8, so only the cooldown can
    // keep the two kills apart.
    Enemy* a = Standing({-0.6f, 0, 2.5f}, 0);  // both facing away, within reach
    Enemy* b = Standing({0.6f, 0, 2.5f}, 0);
    Player({0, 0, 0});
    Steps(1);
    float t = 0, firstAt = -1, secondAt = -1;
    for (int i = 0; i < 180 && secondAt < 0; ++i) {
        engine::Engine::Step();
        t += FRAME;
        const int down = !a->enabled() + !b->enabled();
        if (down >= 1 && firstAt < 0) firstAt = t;
        if (down == 2) secondAt = t;
    }
    ASSERT_GT(firstAt, 0);
    ASSERT_GT(secondAt, 0);
    // Deaths are noticed once per frame, so the measured gap may fall one frame short of the 1 s
    // cooldown.
    EXPECT_GE(secondAt - firstAt, 1.0f - FRAME);
    EXPECT_EQ(kills->GetKills(), 2);
}

TEST_F(KillsManagerTest, CrawlNearGuardsButStandUpWhileStriking) {
    Standing({0, 0, 3.5f}, 0);  // out of a strike's reach (2.8), inside the crawl range
    kills->crawlRange = 4;
    game::Character* c = Player({0, 0, 0});
    Steps(2);
    EXPECT_TRUE(c->crawling);
    kills->hitTimer = 0.5f;  // a strike's cooldown running
    Steps(1);
    EXPECT_FALSE(c->crawling);
}

struct PullCase {
    const char* what;
    Vector3 guard;  // the character stands at the origin
    bool pulls;
};

TEST_F(KillsManagerTest, TheMagneticPullPointsAtTheNearestGuardOnlyInItsBand) {
    const PullCase cases[] = {
        {"1.5 ahead", {0, 0, 1.5f}, true},
        {"within 0.5", {0.3f, 0, 0.3f}, false},
        {"beyond the minimum distance", {0, 0, 2.1f}, false},
        {"more than 1.5 above", {1, 1.6f, 1}, false},
        {"1.4 below", {1, -1.4f, 1}, true},
    };
    kills->magneticMinDistance = 2;
    kills->magneticK = 0.7f;
    kills->hitCD = 1000;
    kills->hitTimer = 1000;  // no strikes here
    game::Character* c = Player({0, 0, -20});
    for (const PullCase& pc : cases) {
        SCOPED_TRACE(pc.what);
        Enemy* e = Standing(c->transform()->position() + pc.guard, 0);
        // Leaves this case's guard as the only candidate for the nearest one.
        kills->allEnemies = {engine::Ref<Enemy>(e)};
        Steps(1);
        // The first step runs the guard's Start; placing it again restores the exact offset before
        // the step that is measured.
        e->transform()->SetPosition(c->transform()->position() + pc.guard);
        Steps(1);
        const Vector2 pull = kills->magnetic.Value();
        if (pc.pulls) {
            EXPECT_NEAR(pull.magnitude(), 0.7f, 1e-4f);
            // The pull has a fixed strength and ignores height: for the guard 1.4 below, x and y
            // are both 0.707 * 0.7 = 0.495, with y standing for world z.
            const Vector2 flat = Vector2(pc.guard.x, pc.guard.z).normalized();
            EXPECT_NEAR(pull.x, flat.x * 0.7f, 2e-2f);
            EXPECT_NEAR(pull.y, flat.y * 0.7f, 2e-2f);
        } else {
            EXPECT_EQ(pull.magnitude(), 0);
        }
        engine::DestroyImmediate(e->gameObject());
    }
}

TEST_F(KillsManagerTest, NothingHappensBeforePlayStartsAndNoisesReachEveryListener) {
    controller->gameStarted = false;
    Enemy* e = Standing({0, 0, 2}, 0);
    Player({0, 0, 0});
    // 0.5 s with a guard in reach is longer than the hit delay, so a strike begun too early would
    // show.
    Steps(30);
    EXPECT_TRUE(e->enabled()) << "no strikes before play starts";
    std::vector<Vector3> heard;
    kills->onNoise.AddListener([&](const Vector3& p) { heard.push_back(p); });
    kills->SetLandingNoise();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].z, 0, 0.2f);
    controller->gameStarted = true;
    Steps(40);
    EXPECT_FALSE(e->enabled());
    ASSERT_EQ(heard.size(), 2u) << "the kill is a noise too";
    EXPECT_NEAR(heard[1].z, 2, 0.3f);
    kills->StoreKills();
    EXPECT_EQ(kills->waypointKills.Value(), 1);
}

}  // namespace
