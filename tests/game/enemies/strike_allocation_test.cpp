// A strike allocates nothing at the malloc level once the level is up: the guard's ragdoll and
// coins were built at the level's start, so the kill only switches them on, and the coins fly to
// the runner and are picked up without a heap block either.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "game/enemies/coin_drop.h"
#include "guard_world.h"
#include "support/alloc_counter.h"

namespace {

using engine::Vector3;
using guard_test::GuardWorld;

class StrikeAllocationTest : public GuardWorld {};

TEST_F(StrikeAllocationTest, StrikesRagdollsAndCoinPickupsAllocateNothing) {
    if (!alloc_count::Available()) GTEST_SKIP() << "no malloc hooks in sanitizer builds";
    ASSERT_NE(Player({0, 0, 0}), nullptr);
    // Three guards out of the runner's reach, looking away, each with a handful of coins, made
    // ready for death as a level's start does; struck one after the other, the kill coming after
    // the strike's delay, the coins tumbling and then flying to the runner.
    std::vector<game::Enemy*> guards;
    auto setUpGuards = [&] {
        guards.clear();
        for (float x : {-4.0f, 4.0f, -6.0f}) {
            game::Enemy* e = Guard({x, 0, 4}, 0);
            ASSERT_NE(e, nullptr);
            e->lookTime = 1000;
            e->coinsAmound = 4;
            guards.push_back(e);
        }
        kills->Start();
        Steps(30);
    };
    auto strikeAll = [&] {
        for (game::Enemy* e : guards) {
            kills->DoHit(e);
            Steps(300);
        }
    };
    auto checkAndClear = [&] {
        for (game::Enemy* e : guards) {
            EXPECT_FALSE(e->enabled()) << "the guard died";
            // What a death leaves at the scene's root goes with the guard, as a reload does.
            if (e->weapon) engine::Destroy(e->weapon->gameObject());
            if (e->bloodEffect) engine::Destroy(e->bloodEffect->gameObject());
            engine::Destroy(e->gameObject());
        }
        EXPECT_TRUE(engine::FindObjectsOfType<game::CoinDrop>().empty()) << "every coin arrived";
        Steps(2);
    };
    // The first round fills what play fills once: contacts, solver room, timers, effects.
    setUpGuards();
    strikeAll();
    checkAndClear();

    setUpGuards();
    long engineAllocations = 0;
    {
        alloc_count::Scope scope;
        strikeAll();
        engineAllocations = scope.Counted().engine;
    }
    checkAndClear();
    EXPECT_EQ(kills->GetKills(), 6);
    EXPECT_EQ(engineAllocations, 0);
}

}  // namespace
