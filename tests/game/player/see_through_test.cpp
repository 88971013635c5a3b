// See-through obstructions on the small real level: a tall wall between the camera and the
// runner turns see-through at once, stays so while the scanner hits it, and comes back 0.5 s
// after the last hit; the billboard helper keeps the camera's rotation and an unturned offset.
#include <gtest/gtest.h>

#include "camera_scene.h"
#include "game/player/always_perpendicular.h"

namespace {

using namespace camera_test;
using game::SeeThroughObject;

class SeeThroughTest : public CameraScene {
protected:
    static bool ShowsGhost(const SeeThroughObject* s) {
        return s->hidden && s->hiddenObj->activeSelf() && !s->shownObj->activeSelf();
    }
    static bool ShowsWall(const SeeThroughObject* s) {
        return !s->hidden && !s->hiddenObj->activeSelf() && s->shownObj->activeSelf();
    }
};

TEST_F(SeeThroughTest, AWallInTheWayIsSeeThroughWhileHitAndReturnsHalfASecondAfter) {
    SeeThroughObject* wall = SeeThroughWall({0, 5, -4}, {6, 10, 0.5f});
    SeeThroughObject* aside = SeeThroughWall({20, 5, -4}, {6, 10, 0.5f});
    EXPECT_TRUE(ShowsWall(wall));
    engine::Engine::Step();
    EXPECT_TRUE(ShowsGhost(wall));
    EXPECT_TRUE(ShowsWall(aside));
    Seconds(2);  // hit every frame: it never flickers back
    EXPECT_TRUE(ShowsGhost(wall));
    EXPECT_LE(wall->hideTimer, 1.0f / 60 + 1e-6f);

    // The last hit: the scanner stops seeing the wall in the way.
    scanner->obstructionMask.value = 0;
    engine::Engine::Run(29);
    EXPECT_TRUE(ShowsGhost(wall)) << "back before 0.5 s";
    engine::Engine::Run(3);
    EXPECT_TRUE(ShowsWall(wall)) << "still see-through after 0.5 s";
}

TEST_F(SeeThroughTest, RunningOutFromBehindTheWallBringsItBack) {
    SeeThroughObject* wall = SeeThroughWall({0, 5, -4}, {6, 10, 0.5f});
    engine::Engine::Step();
    ASSERT_TRUE(ShowsGhost(wall));
    Steer({1, 0}, 1);
    Seconds(0.5f);
    EXPECT_TRUE(ShowsGhost(wall));  // still behind it
    Seconds(2.5f);
    EXPECT_GT(rig->transform()->position().x, 6.0f);
    EXPECT_TRUE(ShowsWall(wall));
}

TEST_F(SeeThroughTest, SwitchRestartsTheTimerAndSwapsOnlyOnAChange) {
    SeeThroughObject* wall = SeeThroughWall({0, 5, 40}, {6, 10, 0.5f});
    wall->Switch(true);
    EXPECT_TRUE(ShowsGhost(wall));
    wall->hideTimer = 0.3f;
    wall->hiddenObj->SetActive(false);  // a change made elsewhere is left alone
    wall->Switch(true);
    EXPECT_FLOAT_EQ(wall->hideTimer, 0.0f);
    EXPECT_FALSE(wall->hiddenObj->activeSelf());
    wall->Switch(false);
    EXPECT_TRUE(ShowsWall(wall));
}

TEST_F(SeeThroughTest, ABillboardTakesTheCameraRotationAndAnUnturnedScaledOffset) {
    GameObject* parent = GameObject::Create("Guard");
    parent->transform()->SetPosition({3, 0, 5});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(parent->transform(), false);
    label->transform()->SetLocalPosition({0, 1.5f, 0.25f});
    label->AddComponent<game::AlwaysPerpendicular>();
    engine::Engine::Step();
    for (float yaw : {90.0f, 200.0f}) {
        parent->transform()->SetEulerAngles({0, yaw, 0});
        engine::Engine::Step();
        const Vector3 p = label->transform()->position();
        EXPECT_NEAR(p.x, 3, 1e-4f);
        EXPECT_NEAR(p.y, 3, 1e-4f);
        EXPECT_NEAR(p.z, 5.5f, 1e-4f);
        EXPECT_LT(
            engine::Quaternion::Angle(label->transform()->rotation(), rig->transform()->rotation()),
            0.05f);
    }
}

}  // namespace
