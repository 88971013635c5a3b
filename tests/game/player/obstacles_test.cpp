// Obstacles and jump pads on a real world: the forward probe's distance window for each kind,
// contacts and the states they accept, and the order of trick and launch.
#include "game/player/jump_pad.h"
#include "game/player/typical_obstacle.h"
#include "runner_world.h"

namespace {

using game::Character;
using State = Character::MyState;
using Trick = Character::TrickAnimation;
using engine::GameObject;
using engine::Vector3;
using runner_test::RunnerWorld;

// Stands a runner on a floor at the origin, puts pieces ahead of it along +z, steps the world and
// reads back the runner's state, falling history and animator. A piece can act by two routes, the
// runner's forward probe or a contact, and each has its own switch on the piece; one test skips
// both and calls Action directly. A launch shows as the Falling state, while a trick alone leaves
// the runner Grounded and shows only in the animator.
class ObstaclesTest : public RunnerWorld {
protected:
    // A box obstacle whose front face is at z = front, on the Obstacle layer.
    template <class T>
    T* Piece(float front, float height = 0.8f) {
        engine::BoxCollider* box =
            Block("Obstacle", {-1, 0, front}, {1, height, front + 0.5f}, "Obstacle");
        T* o = box->gameObject()->template AddComponent<T>();
        // Defaults for a piece that the probe triggers on a grounded runner; tests change them
        // after the call, before the first step.
        o->statesAvailable = {State::Grounded};
        o->activateOnRunPrediction = true;
        o->predictionTimeMin = 1.0f;
        o->predictionTimeMax = 2.0f;
        return o;
    }
};

TEST_F(ObstaclesTest, EachKindActsOnlyInsideItsProbeWindow) {
    enum Kind { Vault, TrickOnly, Pad };
    struct Case {
        Kind kind;
        float front;  // distance from the runner's axis to the face
        bool acts;
    };
    // The window from Piece is 1 to 2, and for a standing runner it counts in units: 0.8 is too
    // near, 1.5 is inside and 2.3 is too far. The probe is widened to 3 below, so the far face is
    // within reach and it is the window that refuses it.
    const Case cases[] = {
        {Vault, 0.8f, false},     {Vault, 1.5f, true},     {Vault, 2.3f, false},
        {TrickOnly, 0.8f, false}, {TrickOnly, 1.5f, true}, {TrickOnly, 2.3f, false},
        {Pad, 0.8f, false},       {Pad, 1.5f, true},       {Pad, 2.3f, false},
    };
    Floor(0, -10, 10);
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.kind) + " at " + std::to_string(k.front);
        Character* c = Spawn({0, 0, 0});
        ASSERT_NE(c, nullptr);
        // Standing still the probe reaches obstaclePredictionTime (0.5) units: widen it.
        c->obstaclePredictionTime = 3;
        engine::Component* piece = nullptr;
        if (k.kind == Pad) {
            auto* pad = Piece<game::JumpPad>(k.front);
            pad->jumpHeight = 2;
            pad->jumpTime = 1;
            pad->trickAnim = {Trick::Flip};
            piece = pad;
        } else {
            auto* o = Piece<game::TypicalObstacle>(k.front);
            o->jump = k.kind == Vault;
            o->jumpHeight = 1;
            o->jumpTime = 0.6f;
            o->trickAnims = {k.kind == Vault ? Trick::Vault : Trick::Flip};
            piece = o;
        }
        Steps(1);
        // A trick without a jump never leaves the ground, so the state is the same whether it
        // acted or not; only the animator tells the two apart.
        if (k.kind == TrickOnly) {
            EXPECT_EQ(c->CurrentState(), State::Grounded) << what;
            EXPECT_EQ(StateName(c) == "Flip", k.acts) << what;
        } else {
            EXPECT_EQ(c->CurrentState() == State::Falling, k.acts) << what;
        }
        if (k.acts && k.kind == Pad) {
            EXPECT_EQ(c->fallingHistory, Character::FallingHistory::FromJumppad) << what;
            EXPECT_EQ(StateName(c), "Flip") << what;
        }
        if (k.acts && k.kind == Vault) {
            EXPECT_EQ(c->fallingHistory, Character::FallingHistory::Other) << what;
            EXPECT_TRUE(c->noRoll) << "launch first, trick after: the vault's crawl stays";
            // A jump of height h and air time t starts at 4h / t: with 1 and 0.6 that is about
            // 6.67 units a second.
            EXPECT_FLOAT_EQ(c->GetVelocity().y, 4 * 1 / 0.6f) << what;
        }
        // Both go at once, because the next case spawns its runner and piece in the same place
        // before another step runs.
        engine::DestroyImmediate(piece->gameObject());
        engine::DestroyImmediate(c->gameObject());
    }
}

TEST_F(ObstaclesTest, StandingStillTheProbeStillReachesItsTimeInUnitsAlongPlusZ) {
    Floor(0, -10, 10);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->obstaclePredictionTime = 1.8f;  // depth 1.8 x the substitute speed of 1
    // The face at 1.5 is inside both the probe's depth of 1.8 and the piece's window of 1 to 2.
    auto* o = Piece<game::TypicalObstacle>(1.5f);
    o->jump = true;
    o->jumpHeight = 1;
    o->jumpTime = 0.6f;
    o->trickAnims = {Trick::Jump};
    // Whatever the stick says: the probe looks along +z.
    Drive({1, 0}, 0);
    // The stick points along +x at speed 0. A probe that followed it would pass the piece by,
    // since the box starts 1.5 units ahead in z.
    Steps(1);
    EXPECT_EQ(c->CurrentState(), State::Falling);
}

TEST_F(ObstaclesTest, WithoutRunPredictionOnlyContactsAct) {
    Floor(0, -10, 10);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->obstaclePredictionTime = 3;
    auto* o = Piece<game::TypicalObstacle>(1.5f);
    o->activateOnRunPrediction = false;
    o->jump = true;
    o->jumpHeight = 1;
    o->jumpTime = 0.6f;
    o->trickAnims = {Trick::Jump};
    // The same distance acts at once when run prediction is on, so staying grounded here shows
    // that the switch alone holds the piece back.
    Steps(3);
    EXPECT_EQ(c->CurrentState(), State::Grounded);
    // Turned on while the runner still stands clear of the box, so the launch below has to wait
    // until it runs into it.
    o->activateOnCollision = true;
    Drive({0, 1}, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Falling; }, 100));
    EXPECT_EQ(c->fallingHistory, Character::FallingHistory::Other);
}

TEST_F(ObstaclesTest, RunningOntoAJumpPadLaunchesWithItsTrickAndAnOrdinaryLanding) {
    Floor(0, -10, 40);
    // Flush with the floor, as authored.
    engine::BoxCollider* box = Block("Pad", {-1, -0.18f, 3}, {1, 0.02f, 5}, "Obstacle");
    auto* pad = box->gameObject()->AddComponent<game::JumpPad>();
    pad->statesAvailable = {State::Grounded};
    pad->activateOnCollision = true;
    pad->jumpHeight = 3;
    pad->jumpTime = 1.2f;
    pad->trickAnim = {Trick::Vault};
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({0, 1}, 1);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Falling; }, 100));
    EXPECT_EQ(c->fallingHistory, Character::FallingHistory::FromJumppad);
    // The pad begins at z = 3; the half unit of slack lets the runner's body touch it before its
    // axis gets there.
    EXPECT_GT(Position(c).z, 2.5f);
    // Height 3 in 1.2 seconds needs a gravity of -8h / t², here -24 / 1.44, about -16.67. With the
    // launch speed 4h / t = 10 this peaks at 100 / (2 x 16.67) = 3, the apex checked below.
    EXPECT_FLOAT_EQ(c->gravity, -8 * 3 / (1.2f * 1.2f));
    // Trick first, then the launch's state change clears the vault's crawl mark.
    EXPECT_FALSE(c->noRoll);
    // The animator keeps this value through the state change, so it shows that the trick ran
    // although its crawl mark is gone.
    EXPECT_EQ(c->animator->GetInteger("Jump Style"), 2);
    float apex = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition doubles as a recorder: it notes the highest point on each check until
            // the landing. Heights are sampled step by step, hence the loose tolerance on the
            // apex.
            apex = std::max(apex, Position(c).y);
            return c->CurrentState() == State::Grounded;
        },
        200));
    EXPECT_NEAR(apex, 3, 0.15f);
    EXPECT_FLOAT_EQ(c->gravity, -8 * 3 / (1.2f * 1.2f)) << "no easing on a pad launch";
    Steps(1);
    EXPECT_EQ(StateName(c), "Roll");
}

TEST_F(ObstaclesTest, AContactInAStateNotListedOrByAnotherBodyDoesNothing) {
    Floor(0, -10, 40);
    engine::BoxCollider* box = Block("Pad", {-1, -0.18f, 3}, {1, 0.02f, 5}, "Obstacle");
    auto* pad = box->gameObject()->AddComponent<game::JumpPad>();
    // The runner arrives Grounded, which is not in the list, so its contact must be ignored.
    pad->statesAvailable = {State::Falling};
    pad->activateOnCollision = true;
    pad->jumpHeight = 3;
    pad->jumpTime = 1.2f;
    pad->trickAnim = {Trick::Jump};
    // A crate dropped on the pad.
    engine::GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 1, 4});
    crate->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    crate->AddComponent<engine::Rigidbody>();
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({0, 1}, 1);
    Steps(60);
    // Beyond the pad's far edge at z = 5, so the runner really crossed it and was not merely short
    // of it.
    EXPECT_GT(Position(c).z, 5.0f);
    EXPECT_EQ(c->CurrentState(), State::Grounded);
    // Resting on the pad, the half-unit crate has its centre near 0.02 + 0.25 = 0.27. It started
    // at 1, so it has come down and was not thrown up again.
    EXPECT_LT(crate->transform()->position().y, 0.5f);
}

TEST_F(ObstaclesTest, AnEmptyTrickListStillLaunchesWithoutATrick) {
    Floor(0, -10, 10);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    auto* o = Piece<game::TypicalObstacle>(1.5f);
    o->jump = true;
    o->jumpHeight = 1;
    o->jumpTime = 0.6f;
    auto* pad = Piece<game::JumpPad>(6);
    pad->jumpHeight = 2;
    pad->jumpTime = 1;
    // Called directly and without any step, so neither distance nor contact plays a part. Both
    // trick lists were left unfilled.
    o->Action(c);
    EXPECT_EQ(c->CurrentState(), State::Falling);
    EXPECT_FALSE(c->animator->GetTrigger("Jumped"));
    // Put back on the ground by hand; otherwise the runner would still be Falling from the first
    // launch and the next check would prove nothing about the pad.
    c->SwitchState(State::Grounded);
    pad->Action(c);
    EXPECT_EQ(c->CurrentState(), State::Falling);
    EXPECT_EQ(c->fallingHistory, Character::FallingHistory::FromJumppad);
    EXPECT_FALSE(c->animator->GetTrigger("Jumped"));
}

TEST_F(ObstaclesTest, ATypicalObstacleWithoutJumpOnlyPlaysItsTrickOverTheRun) {
    Floor(0, -10, 40);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    // Far enough ahead that the runner is well under way before the piece can act.
    auto* o = Piece<game::TypicalObstacle>(8);
    o->jump = false;
    o->trickAnims = {Trick::Flip};
    o->GetComponent<engine::BoxCollider>()->isTrigger = true;  // runs through it
    Drive({0, 1}, 1);
    ASSERT_TRUE(StepUntil([&] { return StateName(c) == "Flip"; }, 100));
    EXPECT_EQ(c->CurrentState(), State::Grounded);
    // Still at running speed: the trick plays over the movement and does not brake it.
    EXPECT_GT(c->GetVelocity().z, 5.0f);
}

}  // namespace
