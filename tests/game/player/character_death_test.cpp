// Death: a fall below -30 kills once, in slow motion, handing the camera the ragdoll; a second
// shot, or one after the level end, changes nothing; falling off while the results screen is
// showing is no death. Strike and aim.
#include "engine/core/game_object.h"
#include "game/enemies/enemy.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/camera_controller2.h"
#include "game/ui/ui_death_screen.h"
#include "game/ui/ui_end_node.h"
#include "runner_world.h"

namespace {

using game::Character;
using State = Character::MyState;
using engine::GameObject;
using engine::Vector3;
using runner_test::RunnerWorld;

// Builds a small level around one runner and checks what kills it and what does not. SetUp makes
// the controller, the connector with its two screens and the camera; SpawnPlayer then ties a
// runner to the camera and the controller, so each test calls it before touching the runner. The
// tests either let the runner fall past the limit or call Death directly, then read the outcome
// from the runner, its ragdoll, the camera, the screens and the global time scale. The last one
// drives striking, aiming and shooting instead.
class DeathTest : public RunnerWorld {
protected:
    void SetUp() override {
        RunnerWorld::SetUp();
        GameObject* services = GameObject::Create("Services");
        controller = services->AddComponent<game::GameController>();
        auto* connector = services->AddComponent<game::UIConnector>();
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<game::CameraController2>();
        controller->gameCamera = camera;
        GameObject* death = GameObject::Create("Death Screen");
        deathScreen = death->AddComponent<game::UIDeathScreen>();
        // Both screens start hidden: a death screen found active later was raised by a death, and
        // an active results screen would keep the runner from dying.
        death->SetActive(false);
        GameObject* end = GameObject::Create("Results");
        endNode = end->AddComponent<game::UIEndNode>();
        end->SetActive(false);
        connector->uiDeathScreen = deathScreen;
        connector->uiEndNode = endNode;
    }
    // Gives null when Spawn does and then leaves camera and controller untouched, so callers
    // assert the result first. The camera starts on the runner, which makes a later target on the
    // ragdoll root a real handover.
    Character* SpawnPlayer(const Vector3& at) {
        Character* c = Spawn(at);
        if (c) {
            camera->target = c->transform();
            controller->player = c;
        }
        return c;
    }

    // SetUp fills these pointers; the components live on their game objects and the fixture never
    // deletes them.
    game::GameController* controller = nullptr;
    game::CameraController2* camera = nullptr;
    game::UIDeathScreen* deathScreen = nullptr;
    game::UIEndNode* endNode = nullptr;
};

TEST_F(DeathTest, FallingBelowMinusThirtyKillsInSlowMotionWithTheRagdoll) {
    Character* c = SpawnPlayer({0, -25, 0});
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->rootBone && c->hitBone);
    EXPECT_FALSE(c->rootBone->gameObject()->activeSelf());
    EXPECT_FALSE(c->bloodEffect->isPlaying());
    // Death switches the runner component off, so that is the sign to wait for. The start at -25
    // leaves 5 units to fall, and 200 steps of 0.02 s allow 4 seconds for it.
    ASSERT_TRUE(StepUntil([&] { return !c->enabled(); }, 200));
    EXPECT_LT(Position(c).y, -29.0f);

    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.5f);
    EXPECT_TRUE(c->rootBone->gameObject()->activeInHierarchy());
    EXPECT_EQ(c->rootBone->transform()->parent(), nullptr) << "detached where it was";
    EXPECT_EQ(camera->target.Get(), c->rootBone->transform());
    EXPECT_FALSE(camera->enabled()) << "the level is no longer played";
    EXPECT_FALSE(c->animator->enabled());
    EXPECT_FALSE(c->animatedBody->activeSelf());
    EXPECT_TRUE(deathScreen->gameObject()->activeSelf());
    EXPECT_FALSE(c->bloodEffect->isPlaying()) << "a fall has no blood";
    // The ragdoll falls on as bodies of its own.
    const float y = c->rootBone->position().y;
    Steps(10);
    EXPECT_LT(c->rootBone->position().y, y);
}

TEST_F(DeathTest, ASecondShotChangesNothing) {
    Floor(0, -10, 10);
    Character* c = SpawnPlayer({0, 0, 0});
    ASSERT_NE(c, nullptr);
    // Read before the shot, because Death leaves the runner's own body at zero velocity and the
    // root bone carries this motion on.
    const Vector3 bodyVelocity = c->GetVelocity();
    c->Death({0, 0, 4}, false);
    EXPECT_TRUE(c->dead);
    EXPECT_TRUE(c->bloodEffect->isPlaying());
    // The impulse plus a lift of 5 on the hit bone; the root also carries the body's motion.
    EXPECT_EQ(c->hitBone->velocity(), Vector3(0, 5, 4));
    const Vector3 rootVelocity = c->rootBone->velocity();
    EXPECT_NEAR(rootVelocity.y, 5 + bodyVelocity.y, 1e-4f);
    EXPECT_NEAR(rootVelocity.z, 4 + bodyVelocity.z, 1e-4f);
    EXPECT_EQ(c->GetVelocity(), Vector3::zero);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.5f);
    const Vector3 boneVelocity = c->hitBone->velocity();
    // Two effects of the first death are undone by hand, so a second death that took hold would
    // show by slowing time and raising the screen again.
    engine::Time::timeScale = 1;
    deathScreen->gameObject()->SetActive(false);

    // This push points the other way and is stronger, -9 against 4, so the hit bone's velocity
    // would change if it were applied.
    c->Death({0, 0, -9}, false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(deathScreen->gameObject()->activeSelf());
    EXPECT_EQ(c->hitBone->velocity(), boneVelocity);
}

TEST_F(DeathTest, AShotAfterTheEndWasReachedChangesNothing) {
    struct Case {
        bool resultsShowing, cameraEnabled;
    };
    // The combination left out, results hidden with the camera enabled, is the one in which a shot
    // kills. Either condition blocks the death by itself, and so do both together.
    const Case cases[] = {{true, true}, {false, false}, {true, false}};
    Floor(0, -10, 10);
    for (const Case& k : cases) {
        Character* c = SpawnPlayer({0, 0, 0});
        ASSERT_NE(c, nullptr);
        endNode->gameObject()->SetActive(k.resultsShowing);
        camera->SetEnabled(k.cameraEnabled);
        c->Death({0, 0, 4}, false);
        EXPECT_FALSE(c->dead);
        EXPECT_TRUE(c->enabled());
        EXPECT_FALSE(c->rootBone->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
        // The next pass spawns its own runner at the same spot, so this one has to be gone at
        // once.
        engine::DestroyImmediate(c->gameObject());
    }
}

TEST_F(DeathTest, FallingOffWhileTheResultsScreenShowsIsNoDeath) {
    Character* c = SpawnPlayer({0, -25, 0});
    ASSERT_NE(c, nullptr);
    // Has to be showing before the runner crosses -30. The wait then runs on to -35, 5 units past
    // the limit, so the crossing itself is known to have done nothing.
    endNode->gameObject()->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return Position(c).y < -35; }, 300));
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(camera->enabled());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(DeathTest, TheRagdollStartsInTheLastAnimatedPose) {
    Floor(0, -10, 40);
    Character* c = SpawnPlayer({0, 0, 0});
    ASSERT_NE(c, nullptr);
    // Guards the loops below, which would pass without comparing anything if the list were empty.
    ASSERT_GE(c->ragdollBones.size(), 6u);
    // Mid-stride: the thighs swing.
    Drive({0, 1}, 1);
    Steps(37);
    std::vector<engine::Quaternion> bones;
    for (const Character::RagdollBone& r : c->ragdollBones) bones.push_back(r.bone->rotation());
    const engine::Quaternion root = c->transform()->rotation();
    float largestSwing = 0;
    for (const engine::Quaternion& q : bones)
        largestSwing = std::max(largestSwing, engine::Quaternion::Angle(root, q));
    // If no bone stood out from the runner's own rotation, a ragdoll that ignored the pose could
    // still match and the comparison below would prove little.
    ASSERT_GT(largestSwing, 10.0f) << "the limbs are posed away from rest";

    c->Death({0, 0, 1}, true);
    // Every body was at rest unturned against its bone, so it now has the bone's turn.
    for (size_t i = 0; i < bones.size(); ++i)
        EXPECT_LT(engine::Quaternion::Angle(c->ragdollBones[i].body->rotation(), bones[i]), 1.0f)
            << c->ragdollBones[i].body->gameObject()->name;
}

TEST_F(DeathTest, StrikeAndAimDriveTheAnimatorAndTheArm) {
    Floor(0, -10, 10);
    Character* c = SpawnPlayer({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->DoHit();
    EXPECT_TRUE(c->animator->GetTrigger("Hit"));
    EXPECT_EQ(c->animator->GetInteger("Hit Style"), 0);
    Steps(1);
    EXPECT_EQ(StateName(c), "Hit");

    GameObject* guard = GameObject::Create("Guard");
    guard->transform()->SetPosition({0, 0, 5});
    auto* enemy = guard->AddComponent<game::Enemy>();
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(guard->transform(), false);
    // With the guard at (0, 0, 5) and unturned, the head ends up at (0, 1.7, 5) in the world.
    head->transform()->SetLocalPosition({0, 1.7f, 0});
    enemy->hitBone = head->AddComponent<engine::Rigidbody>();
    // Kinematic, so gravity does not pull the head off the guard while the steps run.
    enemy->hitBone->isKinematic = true;
    Steps(20);
    c->SetTarget(enemy);
    EXPECT_TRUE(c->aimer->enabled());
    // The arm aims at the transform of the enemy's hit bone, not at the enemy's own root.
    EXPECT_EQ(c->aimer->target.Get(), head->transform());
    EXPECT_TRUE(c->animator->GetTrigger("Aim"));
    Steps(10);
    EXPECT_EQ(StateName(c), "Aim");
    c->DisableAim();
    EXPECT_FALSE(c->aimer->enabled());
    EXPECT_TRUE(c->animator->GetTrigger("No aim"));

    // In the air the arm still aims, but the aim pose waits.
    c->JumpUp(1, 0.5f, true);
    // Clears whatever the earlier aiming left set, so the check below speaks for the second
    // SetTarget alone.
    c->animator->ResetTrigger("Aim");
    c->SetTarget(enemy);
    EXPECT_TRUE(c->aimer->enabled());
    EXPECT_FALSE(c->animator->GetTrigger("Aim"));

    c->Shoot();
    EXPECT_TRUE(c->shootParticles->isPlaying());
}

}  // namespace
