// The arena played by touch: the recorded timeline content/replays/arena.jsonl replayed headless
// strikes the rotating guard from behind and the patrolling one from the side (ragdolls, coins
// that reach the balance, the kill counter, shakes), then the listening guard hears the second
// kill, turns, and shoots the runner. Its cones are cut by the arena's walls.
//
// The timeline is made by the disabled test below, a finger that steers at the next guard:
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordArenaReplay*'
// Record again whenever the arena changes, then look at the run in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_replay.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/coin_drop.h"
#include "game/enemies/enemy.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/kills_manager.h"
#include "game/player/character.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_happy_text.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "kitbag/runtime/shake_transform.h"
#include "game/support/content_scene_fixture.h"
#include "support/recording_finger.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;
using game::Character;
using game::Enemy;
using T = InputEvent::Type;

constexpr const char* REPLAY = "replays/arena.jsonl";
constexpr int FRAMES = 60 * 14;

class ArenaTest : public game_test::ContentSceneTest {
protected:
    void SetUp() override {
        ContentSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadContentScene("scenes/arena.json"));
        for (Enemy* e : engine::FindObjectsOfType<Enemy>()) {
            const std::string& n = e->gameObject()->name;
            if (n == "rotator") rotator = e;
            if (n == "patroller") patroller = e;
            if (n == "listener") listener = e;
        }
        ASSERT_TRUE(rotator && patroller && listener);
        engine::Random::InitState(15);  // coins, kicks and the random turner repeat
    }

    Enemy* rotator = nullptr;
    Enemy* patroller = nullptr;
    Enemy* listener = nullptr;
};

TEST_F(ArenaTest, TheRecordedRunStrikesTwoGuardsAndIsThenShotByTheThird) {
    std::string error;
    auto timeline = engine::InputTimeline::Load(engine::Content::FullPath(REPLAY), error);
    ASSERT_TRUE(timeline) << error;
    engine::InputReplay::Start(std::move(*timeline));
    auto* kills = game::KillsManager::instance().Get();
    ASSERT_NE(kills, nullptr);
    int frame = 0;
    engine::Engine::Step();  // the referee gathers the guards when it starts
    ++frame;
    const int enemies = static_cast<int>(kills->allEnemies.size());
    ASSERT_EQ(enemies, 5);
    const int balance0 = engine::PlayerPrefs::GetInt("kCurCoins", 0);
    auto* shake = engine::FindObjectOfType<kitbag::ShakeTransform>();
    ASSERT_NE(shake, nullptr);

    int rotatorDown = -1, patrollerDown = -1, shotAt = -1;
    bool shookAtKill = false, noticedOffScreen = false;
    std::string trace;
    const auto onScreen = [](const Vector3& p) {
        const Vector3 v = engine::Camera::main()->WorldToViewportPoint(p);
        return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    };
    for (; frame < FRAMES; ++frame) {
        engine::Engine::Step();
        // Fair play: a guard only notices the runner while its cone's apex is on screen.
        if (!runner->dead)
            for (Enemy* e : engine::FindObjectsOfType<Enemy>())
                if ((e->reactTimer > 0 || e->targeted) &&
                    !onScreen(e->cone->transform()->position()))
                    noticedOffScreen = true;
        if (rotatorDown < 0 && !rotator->enabled()) {
            rotatorDown = frame;
            shookAtKill |= !shake->shakeEvents.empty();
        }
        if (patrollerDown < 0 && !patroller->enabled()) patrollerDown = frame;
        if (shotAt < 0 && runner->dead) shotAt = frame;
        if (frame % 30 == 0) {
            const Vector3 p = runner->transform()->position();
            trace += std::to_string(frame) + ": (" + std::to_string(p.x) + ", " +
                     std::to_string(p.z) + ")\n";
        }
        if (shotAt >= 0 && frame > shotAt + 120) break;
    }
    ASSERT_GT(rotatorDown, 0) << trace;
    ASSERT_GT(patrollerDown, rotatorDown) << trace;
    ASSERT_GT(shotAt, patrollerDown) << trace;
    EXPECT_TRUE(listener->shooted) << "the listener fired the shot";
    EXPECT_FALSE(noticedOffScreen);
    EXPECT_TRUE(listener->enabled());
    EXPECT_EQ(kills->GetKills(), 2);
    EXPECT_TRUE(shookAtKill) << "a kill shakes the camera";
    // Both ragdolls lie on the floor, their guns dropped beside them.
    for (Enemy* e : {rotator, patroller}) {
        EXPECT_TRUE(e->rootBone->gameObject()->activeInHierarchy());
        EXPECT_EQ(e->weapon->transform()->parent(), nullptr);
    }
    // Every coin of the two guards reached the runner and the balance, once.
    EXPECT_TRUE(engine::FindObjectsOfType<game::CoinDrop>().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("kCurCoins", 0) - balance0,
              rotator->coinsAmound + patroller->coinsAmound);
}

// Kills from hiding are praised about half of the time; a kill of a guard that was targeting
// the runner never is. Every kill counts down the HUD's enemies-left figure to zero, not below.
TEST_F(ArenaTest, KillsArePraisedOnlyFromHidingAndCountDownToZero) {
    engine::Engine::Step();
    auto* kills = game::KillsManager::instance().Get();
    auto* happy = game::UIHappyText::instance.Get();
    ASSERT_TRUE(kills && happy);
    auto praises = [&] {
        int n = 0;
        for (const auto& t : happy->texts) n += t && t->enabled();
        return n;
    };
    std::vector<Enemy*> all;
    for (const auto& r : kills->allEnemies) all.push_back(r.Get());
    ASSERT_EQ(all.size(), 5u);
    int praised = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const bool targeting = i >= 3;  // the last two were aiming at the runner
        all[i]->targeted = targeting;
        for (int k = 0; k < 200 && praises() > 0; ++k) engine::Engine::Step();  // let words fade
        ASSERT_EQ(praises(), 0);
        kills->KillEnemy(all[i], false);
        const int shown = praises();
        if (targeting) {
            EXPECT_EQ(shown, 0) << "no praise for a guard that was aiming";
        }
        praised += shown;
        engine::Engine::Step();
    }
    EXPECT_GE(praised, 1) << "with this seed some kills from hiding are praised";
    EXPECT_EQ(kills->GetKills(), 5);
    kills->KillEnemy(all[0], false);  // already dead: nothing
    EXPECT_EQ(kills->GetKills(), 5);
    auto* menu = engine::FindObjectOfType<game::UIGameMenu>();
    ASSERT_TRUE(menu && menu->killsAmount);
    EXPECT_EQ(menu->killsAmount->text, "0");
}

// Cones in the arena are cut by its walls: some rim points of a cone stop short of its radius,
// and those points lie on a wall.
TEST_F(ArenaTest, ConesStopAtTheWalls) {
    engine::Engine::Step();
    for (int i = 0; i < 60 * 6; ++i) engine::Engine::Step();  // the rotator has turned back
    int cut = 0;
    for (Enemy* e : engine::FindObjectsOfType<Enemy>()) {
        game::FieldOfView* fov = e->cone.Get();
        ASSERT_TRUE(fov && fov->viewMesh);
        const auto& uv = fov->viewMesh->uv;
        for (size_t k = 1; k < uv.size(); ++k)
            if (uv[k].x < 0.97f) ++cut;
    }
    EXPECT_GT(cut, 10);
    // The rotator now faces the start across its yard: its cone is cut by the yard's walls.
    const auto& uv = rotator->cone->viewMesh->uv;
    const bool rotatorCut =
        std::any_of(uv.begin() + 1, uv.end(), [](const Vector2& v) { return v.x < 0.97f; });
    EXPECT_TRUE(rotatorCut);
    EXPECT_NEAR(std::fabs(std::fmod(rotator->transform()->eulerAngles().y + 360, 360) - 180), 0, 1);
}

// The finger that made the timeline: it presses, steers at the next living target guard, and
// lifts after the second kill, within earshot of the listener.
class ArenaFinger : public testing_support::RecordingFinger {
public:
    void Frame(int frame, const Character& c, const Enemy* target, bool lift) {
        if (frame == START_FRAME) return Down(frame, PRESS);
        if (!down_) return;
        if (lift) {
            Up(frame);
            return;
        }
        Vector2 dir(0, 1);
        if (target) {
            const Vector3 d = target->transform()->position() - c.transform()->position();
            dir = Vector2(d.x, d.z).normalized();
        }
        const Vector2 to = press_ + dir * DRAG;
        if ((to - finger_).magnitude() > 0.5f) {
            finger_ = to;
            Queue(frame, T::TouchMove, to);
        }
    }

private:
    static constexpr int START_FRAME = 30;
    static constexpr float DRAG = 150;
    static constexpr Vector2 PRESS{270, 300};
};

TEST_F(ArenaTest, DISABLED_RecordArenaReplay) {
    ArenaFinger finger;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        const Enemy* target = rotator->enabled()     ? rotator
                              : patroller->enabled() ? patroller
                                                     : nullptr;
        finger.Frame(frame, *runner, target, !patroller->enabled());
        engine::Engine::Step();
        if (frame % 20 == 0) {
            const Vector3 p = runner->transform()->position();
            const Vector3 q = patroller->transform()->position();
            printf("%d runner (%.2f, %.2f) patroller (%.2f, %.2f) kills %d dead %d L %d\n", frame,
                   p.x, p.z, q.x, q.z, game::KillsManager::instance()->GetKills(), runner->dead,
                   listener->targeted);
        }
    }
    std::string error;
    ASSERT_TRUE(finger.timeline.Save(engine::Content::FullPath(REPLAY), error)) << error;
}

}  // namespace
