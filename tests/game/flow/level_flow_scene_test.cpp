// One attempt on the real level scenes: the menu and its report, the end point and the results
// screen's staged reveal, Next, the death screen's report and restart, pause, and the small
// companions (save points, the controls swapper, the rate panel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/enemies/kills_manager.h"
#include "game/flow/end_point.h"
#include "game/flow/save_point.h"
#include "game/player/camera_controller2.h"
#include "game/ui/controls_swapper.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_custom_rate_us.h"
#include "game/ui/ui_death_screen.h"
#include "game/ui/ui_end_node.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_logo_appear.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/ui_pause_screen.h"
#include "game/ui/ui_soon_initter.h"
#include "kitbag/runtime/singleton_timer.h"
#include "game/flow/level_flow_scene_support.h"

namespace {

using namespace game;
using engine::FindObjectOfType;

// The accessors below look their object up on each call and keep nothing, so they still give the
// current scene's object after a test calls Enter again. A raw pointer that a test stores is good
// just for the scene it was taken from.
class LevelFlowScene : public flow_test::LevelSceneTest {
protected:
    // Works while the results object is still inactive, which lets tests set kills or the bar
    // increase on it before the end point is reached.
    static UIEndNode* End() { return UIConnector::GetEndNode().Get(); }
    // Can be null: a level entered or restarted without its menu may have no menu object, so
    // callers check before they dereference.
    static UIMainMenu* Menu() { return FindObjectOfType<UIMainMenu>(); }
    static EndPoint* Finish() { return FindObjectOfType<EndPoint>(); }
    // Reaches the end point and runs to the opening of the results screen.
    void ReachEnd() {
        // An ASSERT here returns from this helper alone, not from the test that called it. The
        // test goes on after a failure and then fails on its own checks.
        EndPoint* finish = Finish();
        ASSERT_NE(finish, nullptr);
        EnterWithRunner(finish);
        // The extra 0.02 s carries the run just past the end delay, so the caller starts watching
        // at the very beginning of the reveal and misses none of its steps.
        RunFor(finish->endDelay + 0.02f);
    }
    // The percentage texts as they change, one entry per change.
    std::vector<int> WatchPercentUntilRevealed() {
        // Polled once per condition check. stoi reads the leading digits and ignores what follows
        // them, and it throws if the text does not start with a number. Just consecutive repeats
        // are dropped, so a figure may come back later, as it can when the bar wraps. The value is
        // recorded before the reveal is tested, so the last figure is included.
        std::vector<int> seen;
        RunUntil([&] {
            const std::string& t = End()->percentageText->text;
            const int v = std::stoi(t);
            if (seen.empty() || seen.back() != v) seen.push_back(v);
            return End()->IsRevealed();
        });
        return seen;
    }
};

// Follows a single finish from entry to Next, then enters the end point again. Levels are counted
// from 0 inside and from 1 in reports and labels: level 0 is reported as 1 and shown as LEVEL 1,
// while the stored 1 is already the number of the following level.
TEST_F(LevelFlowScene, FinishingTheFirstLevelReportsAdvancesAndRevealsInTurn) {
    Enter("level1", 0);
    ASSERT_TRUE(GameController::instance()->gameStarted) << "level 0 starts without the menu";
    // Set before the end is reached, because both the reported score and the kills caption are
    // expected to show this value.
    End()->killsN.SetValue(2);

    EnterWithRunner(Finish());
    // Still inside the end delay. The 0.25 s run further down brings the total to 0.55 s, which is
    // past it, so the two checks bracket the moment the screen opens.
    RunFor(0.3f);
    EXPECT_FALSE(End()->gameObject()->activeSelf()) << "the results wait for the end delay";
    EXPECT_TRUE(End()->IsShowing()) << "but the level counts as finished at once";
    RunFor(0.25f);
    ASSERT_TRUE(End()->gameObject()->activeSelf());
    EXPECT_FALSE(GameController::instance()->gameCamera->enabled()) << "the camera stops";
    EXPECT_EQ(UIConnector::GetGameMenu()->canvasGroup->alpha < 1.0f, true) << "the HUD fades";

    const auto completed = EventsNamed("level_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]["level"], 1);
    EXPECT_EQ(completed[0]["score"], 2);
    // The default of -1 tells a missing key apart from a stored number.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1), 1) << "stored at once";
    EXPECT_EQ(End()->levelText->text, "LEVEL 1");
    EXPECT_EQ(End()->killsText->text, "<color=#FBD640>x2</color> KILLS");

    UIButton* next = End()->nextBtn.Get();
    EXPECT_FALSE(next->gameObject()->activeSelf());
    // Calls the handler directly, past the button's own interactable state, so it is the screen
    // itself that has to refuse the early press.
    End()->NextPressed();
    EXPECT_TRUE(EventsNamed("level_started").empty()) << "Next does nothing before the reveal";
    bool interactableEarly = false;
    // The condition doubles as a per-frame probe: it notes a button that turns interactable too
    // soon, and the result is checked once after the loop.
    RunUntil([&] {
        if (!End()->IsRevealed() && next->interactable) interactableEarly = true;
        return End()->IsRevealed();
    });
    EXPECT_FALSE(interactableEarly);
    EXPECT_TRUE(next->interactable);
    EXPECT_TRUE(next->gameObject()->activeSelf());
    // Counted from the level load, so it includes the wait for the end delay: at most about 0.55 +
    // 2.2 = 2.75 s, which leaves room under the limit of 4.
    EXPECT_LT(engine::Time::timeSinceLevelLoad, 4.0f) << "the reveal takes about 2.2 s";

    // Entering the end again neither reports nor advances a second time.
    EnterWithRunner(Finish());
    // Longer than the end delay, so a second report would have had time to arrive before the count
    // is checked.
    RunFor(1.0f);
    EXPECT_EQ(EventsNamed("level_completed").size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1), 1);
}

// Notes the first frame on which each block is active, then compares the gaps between those
// moments. Absolute times do not matter, so a small shift in when the watching starts has no
// effect on the result.
TEST_F(LevelFlowScene, RevealShowsItsBlocksInTurnWithTheirWaits) {
    Enter("level1", 0);
    // With no kills the money has no steps to count, which keeps the wait between the kills block
    // and Next down to the fixed parts added up below.
    End()->killsN.SetValue(0);
    ReachEnd();
    UIEndNode* end = End();
    // A negative time marks a block not seen yet. It keeps later frames from overwriting the first
    // sighting, and it makes the check after the loop fail for a block that never appeared.
    struct Seen {
        engine::Transform* t;
        double at = -1;
        float firstScale = 0;
    };
    // Listed in the expected order of appearance; the gap checks below rely on these positions, 0
    // for the level label up to 3 for Next.
    Seen seen[] = {{end->levelLabelRT.Get()},
                   {end->outfitRT.Get()},
                   {end->killsRT.Get()},
                   {end->nextBtn->transform()}};
    // Kept apart from the button's own entry because Next becomes visible before it accepts
    // presses.
    double interactableAt = -1;
    const double t0 = engine::Time::time;
    RunUntil([&] {
        for (Seen& s : seen)
            if (s.at < 0 && s.t->gameObject()->activeSelf()) {
                s.at = engine::Time::time - t0;
                // Sampled on the frame of the first sighting, when the pop has barely begun. A
                // block shown at full size straight away would read 1 and fail.
                s.firstScale = s.t->localScale().x;
            }
        if (interactableAt < 0 && end->nextBtn->interactable)
            interactableAt = engine::Time::time - t0;
        return end->IsRevealed();
    });
    for (const Seen& s : seen) {
        ASSERT_GE(s.at, 0);
        EXPECT_LT(s.firstScale, 0.9f) << "pops in from 0.6 (seen a frame into the pop)";
    }
    EXPECT_NEAR(seen[1].at - seen[0].at, 0.4, 0.04) << "the outfit block after 0.4 s";
    // 20 bar steps of 0.025 s and 0.3 s after the kills; 0 kills wait 0.1 s, the money 0.2 s.
    EXPECT_GT(seen[2].at - seen[1].at, 0.2 + 20 * 0.025 - 0.01);
    // The parts add up to 0.6 s. The tolerance of 0.06 allows for waits that end on frame
    // boundaries instead of at the exact time.
    EXPECT_NEAR(seen[3].at - seen[2].at, 0.3 + 0.1 + 0.2, 0.06);
    EXPECT_NEAR(interactableAt - seen[3].at, 0.2, 0.04) << "Next takes presses 0.2 s later";
    EXPECT_NEAR(end->shade->color.a, 104.0f / 255.0f, 1e-3f) << "the shade dims";
}

// The first case stays below a full bar: 0.3 + 0.2 = 0.5. The second passes it: 0.9 + 0.25 = 1.15,
// so the bar fills, starts over and keeps the 0.15 left over.
TEST_F(LevelFlowScene, OutfitBarCountsUpAndWrapsOnOverflow) {
    struct Case {
        float stored, increase;
        std::vector<int> head;
        int settle;
        float storedAfter;
    };
    // In the second case the display settles on 14 although about 0.15 is stored: in float, 0.9 +
    // 0.25 - 1 comes out a hair under 0.15, and cutting that to a whole percentage gives 14.
    const Case cases[] = {
        {0.3f, 0.2f, {33, 36, 39}, 50, 0.5f},
        {0.9f, 0.25f, {94}, 14, 0.15f},
    };
    for (const Case& c : cases) {
        // Stored before Enter, since variables take up their stored values when the scene changes.
        // Set afterwards, it would come too late for this attempt.
        engine::PlayerPrefs::SetFloat("FillerAmount_floatPrefs", c.stored);
        Enter("level1", 0);
        End()->fillerIncrease = c.increase;
        ReachEnd();
        const std::vector<int> seen = WatchPercentUntilRevealed();
        // Guards the indexing below: entry 0 is the starting figure, so the expected steps begin
        // at entry 1 and one extra entry is needed.
        ASSERT_GE(seen.size(), c.head.size() + 1);
        EXPECT_EQ(seen.front(), static_cast<int>(c.stored * 100));
        for (size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(seen[i + 1], c.head[i]) << "step " << i << " from " << c.stored;
        EXPECT_EQ(seen.back(), c.settle);
        // Checks the live variable and then the stored preference, so a value that was changed but
        // not saved would be caught.
        EXPECT_NEAR(End()->fillerAmount.Value(), c.storedAfter, 1e-4f);
        EXPECT_NEAR(engine::PlayerPrefs::GetFloat("FillerAmount_floatPrefs"), c.storedAfter, 1e-4f);
        // True for 1.15 and false for 0.5. The figure after the first one at or above 100 must be
        // small, which shows that the count went on from an empty bar and did not jump to its
        // final value.
        if (c.stored + c.increase > 1) {
            const auto full =
                std::find_if(seen.begin(), seen.end(), [](int v) { return v >= 100; });
            ASSERT_NE(full, seen.end()) << "the bar fills";
            // Without this check a list that ends on the full bar would make the next line read
            // past its end.
            ASSERT_NE(full + 1, seen.end());
            EXPECT_LT(*(full + 1), 10) << "and restarts from 0";
        }
    }
}

// The target is 10 per kill. For 3 kills the steps shrink from 7 to 2 as the figure nears 30,
// while 30 kills run out of steps before 300 is reached.
TEST_F(LevelFlowScene, MoneyCountsUpByKillsAndPeaksInScale) {
    struct Case {
        int kills;
        std::vector<int> shown;  // every figure shown after "+0"
        float peak;
    };
    // The expected peak for 3 kills is 1 + 3 * 0.035 = 1.105. The same rate would give 2.05 for 30
    // kills, but the expected 1.35 shows that the growth is bounded. The empty list in the last
    // case is not compared; that case checks its final figure alone.
    const Case cases[] = {
        {0, {}, 1.0f},
        {3, {7, 12, 17, 21, 24, 26, 28, 30}, 1.105f},
        {30, {}, 1.35f},
    };
    for (const Case& c : cases) {
        Enter("level1", 0);
        End()->killsN.SetValue(c.kills);
        ReachEnd();
        engine::Text* money = End()->moneyText.Get();
        std::vector<int> shown;
        float peak = 0;
        RunUntil([&] {
            // Drops the leading plus sign before parsing. Zero is left out of the list, so an
            // attempt without kills ends with an empty one.
            const int v = std::stoi(money->text.substr(1));
            if (v != 0 && (shown.empty() || shown.back() != v)) shown.push_back(v);
            // The largest scale seen on polled frames, which can lie slightly below the true peak;
            // hence the tolerance in the check.
            peak = std::max(peak, money->transform()->localScale().x);
            return End()->IsRevealed();
        });
        if (c.kills == 30) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), 295) << "15 steps fall short of 300";
        } else {
            EXPECT_EQ(shown, c.shown) << c.kills << " kills";
        }
        EXPECT_NEAR(peak, c.peak, 0.01f) << c.kills << " kills";
        EXPECT_NEAR(money->transform()->localScale().x, 1.0f, 0.05f) << "settles back";
        EXPECT_EQ(engine::PlayerPrefs::GetInt("kCurCoins", 0), 0) << "display only";
    }
}

TEST_F(LevelFlowScene, NextShowsTheInterstitialWhenAllowedAndLoadsTheNextLevelWithItsMenu) {
    // The flag is also the number of ads expected: 0 while the rating has not been shown, 1 once
    // it has.
    for (int rateShowed : {0, 1}) {
        engine::PlayerPrefs::SetInt("rateus_showed", rateShowed);
        Enter("level0", 0);
        // Events pile up over both passes of the loop, so the ad count is compared with the count
        // before this attempt.
        const size_t adsBefore = EventsNamed("interstitial_shown").size();
        ReachEnd();
        RunUntil([] { return End()->IsRevealed(); });
        End()->NextPressed();
        End()->NextPressed();  // a second press while loading does nothing
        EXPECT_EQ(EventsNamed("interstitial_shown").size() - adsBefore,
                  static_cast<size_t>(rateShowed));
        if (rateShowed) {
            EXPECT_EQ(EventsNamed("interstitial_shown").back()["place"],
                      "ad_interstitial_endlevel");
        }
        // The new scene is not there yet when NextPressed returns. Two frames let the change
        // happen and the new menu start and send its report.
        engine::Engine::Step();
        engine::Engine::Step();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "level1");
        ASSERT_NE(Menu(), nullptr);
        EXPECT_TRUE(Menu()->gameObject()->activeSelf()) << "the next level opens on its menu";
        EXPECT_FALSE(GameController::instance()->gameStarted);
        EXPECT_EQ(Menu()->levelLabel->text, "LEVEL 2");
        const auto started = EventsNamed("level_started");
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back()["level"], 2);
    }
    // Level 0 starts without a menu and so adds no report. The total of 2 comes from the next
    // level's menu, once per pass.
    EXPECT_EQ(EventsNamed("level_started").size(), 2u) << "one report per menu shown";
}

// Level number 1 uses scene level2 and is reported as 2. The death is counted from play that
// really began through the menu, so the restart can be seen to skip that step.
TEST_F(LevelFlowScene, DeathReportsAfterItsDelayAndRestartsWithoutTheMenu) {
    Enter("level2", 1);
    Menu()->GameStart();
    // The menu hands over 0.6 s after the press, so 0.7 s is enough for play to have started.
    RunFor(0.7f);
    ASSERT_TRUE(GameController::instance()->gameStarted);
    UIDeathScreen* death = UIConnector::GetDeathScreen().Get();
    // Set before the death, so that the failure report has a score other than zero to carry.
    KillsManager::instance()->killsN.SetValue(1);

    Runner()->Death(engine::Vector3(0, 0, -1), true);
    Runner()->Death(engine::Vector3(0, 0, -1), true);  // one death per attempt
    EXPECT_TRUE(death->gameObject()->activeSelf());
    const double diedAt = engine::Time::time;
    // Stops on the first frame that has the report, so the time passed since the death is the
    // delay itself, give or take a frame. It is read from the scaled clock, which slow motion
    // stretches against real time.
    RunUntil([&] { return !EventsNamed("level_failed").empty(); });
    const auto failed = EventsNamed("level_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["level"], 2);
    EXPECT_EQ(failed[0]["score"], 1);
    EXPECT_NEAR(engine::Time::time - diedAt, 1.5, 0.03) << "1.5 s of game time";
    EXPECT_NEAR(death->canvasGroup->alpha, 1.0f, 1e-3f) << "faded in";

    // Two frames let the restart load its scene. The death screen pointer belongs to the scene
    // being replaced and is not used from here on.
    engine::Engine::Step();
    engine::Engine::Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "level2");
    ASSERT_NE(GameController::instance().Get(), nullptr);
    EXPECT_TRUE(GameController::instance()->gameStarted) << "straight into play";
    EXPECT_EQ(FindObjectOfType<UIMainMenu>(), nullptr) << "the menu is gone";
    // The one report dates from the first Enter, when the menu was shown.
    EXPECT_EQ(EventsNamed("level_started").size(), 1u) << "no report without the menu";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << "the slow motion ends with the restart";
    // Longer than the 1.5 s delay, so a report from the second Death call would have shown up by
    // now.
    RunFor(2.0f);
    EXPECT_EQ(EventsNamed("level_failed").size(), 1u);
}

// Whichever comes first, the finish or the death, decides the attempt. The two halves try both
// orders.
TEST_F(LevelFlowScene, NoDeathOnceTheEndIsReachedAndNoEndAfterDeath) {
    Enter("level1", 0);
    EnterWithRunner(Finish());
    Runner()->Death(engine::Vector3(0, 0, -1), true);
    EXPECT_FALSE(Runner()->dead);
    EXPECT_FALSE(UIConnector::GetDeathScreen()->gameObject()->activeSelf());

    // A fresh attempt for the other order. The first half ran no time past its end point, so it
    // left no completion report behind; letting it run through the end delay would add one and
    // upset the empty check at the end.
    Enter("level1", 0);
    Runner()->Death(engine::Vector3(0, 0, -1), true);
    EnterWithRunner(Finish());
    RunFor(1.0f);
    EXPECT_FALSE(End()->gameObject()->activeSelf());
    EXPECT_TRUE(EventsNamed("level_completed").empty());
}

TEST_F(LevelFlowScene, PauseFreezesGameTimeWhileButtonsStillAnimate) {
    Enter("level1", 0);
    RunFor(0.2f);
    // The pause screen is inactive until it appears, so it takes a search that includes inactive
    // objects.
    UIPauseScreen* pause = flow_test::FindIncludingInactive<UIPauseScreen>();
    ASSERT_NE(pause, nullptr);
    pause->Appear();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    // Compared for equality further down without a frame's tolerance: at a time scale of 0 the
    // steps must add nothing at all.
    const double gameTime = engine::Time::time;
    UIButton* resume = nullptr;
    for (UIButton* b : pause->gameObject()->GetComponentsInChildren<UIButton>())
        if (b->gameObject()->name == "Resume Button") resume = b;
    ASSERT_NE(resume, nullptr);
    resume->Press();
    // The press shrinks the button over a few frames, and that has to happen with the game clock
    // stopped.
    for (int i = 0; i < 3; ++i) engine::Engine::Step();
    EXPECT_LT(resume->transform()->localScale().x, 0.99f) << "the press feedback runs unscaled";
    EXPECT_DOUBLE_EQ(engine::Time::time, gameTime) << "game time stands";
    pause->Return();
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(LevelFlowScene, EscapeAndFocusLossPauseOnlyDuringPlay) {
    Enter("level2", 1);
    UIPauseScreen* pause = flow_test::FindIncludingInactive<UIPauseScreen>();
    // Key down and key up each get a frame of their own, so the next call counts as a new press
    // and not as a key still held.
    auto press = [](engine::KeyCode k) {
        engine::Input::QueueEvent(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, k));
        engine::Engine::Step();
        engine::Input::QueueEvent(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, k));
        engine::Engine::Step();
    };
    press(engine::KeyCode::Escape);
    EXPECT_FALSE(pause->IsShown()) << "not on the menu";
    Menu()->GameStart();
    RunFor(0.7f);
    press(engine::KeyCode::Escape);
    EXPECT_TRUE(pause->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    press(engine::KeyCode::Escape);
    EXPECT_FALSE(pause->IsShown()) << "Escape again resumes";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);

    // A process-wide flag, not part of the scene. Setting it back to true below is a step of the
    // test and also leaves the normal state for later tests.
    engine::Application::isFocused = false;
    engine::Engine::Step();
    EXPECT_TRUE(pause->IsShown()) << "losing the focus pauses";
    engine::Application::isFocused = true;
    engine::Engine::Step();
    EXPECT_TRUE(pause->IsShown()) << "and stays paused until the player resumes";
}

// The ten points show the place within a block of ten levels: level 12 gives 12 % 10 = 2, so
// points 0 and 1 are unlocked and point 2 is next. Level 20 starts a new block with nothing
// unlocked.
TEST_F(LevelFlowScene, MenuProgressPointsAndCaptionFollowTheLevel) {
    struct Case {
        int level;
        int unlocked;
        int next;
        bool lastSize;
    };
    // Level 19 lands on the tenth point, index 9, which is the one case here that uses the
    // separate size for the final point.
    const Case cases[] = {{12, 2, 2, false}, {19, 9, 9, true}, {20, 0, 0, false}};
    for (const Case& c : cases) {
        Enter("level2", c.level);
        UIMainMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->levelLabel->text, "LEVEL " + std::to_string(c.level + 1));
        for (int i = 0; i < 10; ++i) {
            engine::Image* p = menu->points[static_cast<size_t>(i)].Get();
            // Points beyond the next one are held to a weaker rule: they must not carry the
            // unlocked picture.
            if (i < c.unlocked)
                EXPECT_EQ(p->sprite.id, menu->unlock.id) << "level " << c.level << " point " << i;
            else if (i == c.next)
                EXPECT_EQ(p->sprite.id, menu->next.id) << "level " << c.level << " point " << i;
            else
                EXPECT_NE(p->sprite.id, menu->unlock.id) << "level " << c.level << " point " << i;
        }
        engine::Image* next = menu->points[static_cast<size_t>(c.next)].Get();
        // Despite its name this refers to the point marked as next, which is the tenth one just
        // for level 19.
        EXPECT_EQ(menu->lastPoint.Get(), next);
        EXPECT_EQ(next->rectTransform()->sizeDelta(),
                  c.lastSize ? menu->sizeLastNext : menu->sizeNext);
        const auto started = EventsNamed("level_started");
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back()["level"], c.level + 1);
    }
}

// The first case asks for the menu on level 0 and still gets none, since that level goes straight
// into play. So a report, a visible menu and a game not yet started stand or fall together.
TEST_F(LevelFlowScene, LevelStartIsReportedOnlyWhenTheMenuShows) {
    struct Case {
        int level;
        bool withMenu;
        bool reported;
    };
    const Case cases[] = {{0, true, false}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        const size_t before = EventsNamed("level_started").size();
        Enter(c.level == 0 ? "level1" : "level2", c.level, c.withMenu);
        // Gives the entered scene a frame in which a menu can report before the events are
        // counted.
        engine::Engine::Step();
        EXPECT_EQ(EventsNamed("level_started").size() - before, c.reported ? 1u : 0u)
            << "level " << c.level << (c.withMenu ? " with" : " without") << " menu";
        EXPECT_EQ(GameController::instance()->gameStarted, !c.reported);
        // The null test comes first because the menu may not exist at all when the level is
        // entered without it.
        EXPECT_EQ(Menu() != nullptr && Menu()->gameObject()->activeSelf(), c.reported);
    }
}

TEST_F(LevelFlowScene, GameStartTwiceWithinTheHandOverStartsOnce) {
    Enter("level2", 1);
    UIMainMenu* menu = Menu();
    // Counts entries whose finished flag is unset, since the list may still hold timers that are
    // done. Comparing with the earlier count leaves out timers that other objects started.
    auto pendingTimers = [] {
        int n = 0;
        for (const auto& t : kitbag::SingletonTimer::instance()->timers) n += !t->finished;
        return n;
    };
    const int before = pendingTimers();
    menu->GameStart();
    RunFor(0.3f);
    // Halfway through the hand-over. A second accepted press would add another timer, making the
    // difference 2.
    menu->GameStart();
    EXPECT_EQ(pendingTimers() - before, 1);
    EXPECT_FALSE(GameController::instance()->gameStarted) << "play starts 0.6 s after the press";
    EXPECT_NEAR(menu->canvasGroup->alpha, 0.0f, 1e-3f);
    // Brings the total to 0.65 s after the first press but just 0.35 s after the second, so this
    // also shows that the second press did not restart the 0.6 s wait.
    RunFor(0.35f);
    EXPECT_TRUE(GameController::instance()->gameStarted);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_NEAR(UIConnector::GetGameMenu()->canvasGroup->alpha, 1.0f, 1e-3f);
}

// The number of children before the presses serves as the baseline: copies are added after the
// existing children, so the first new one sits at that index.
TEST_F(LevelFlowScene, ComingSoonSpawnsOverTheButtonColouredByTheSchemeAndGoes) {
    Enter("level2", 1);
    UIMainMenu* menu = Menu();
    for (int scheme : {1, 0}) {
        menu->schemeN.SetValue(scheme);
        const size_t before = menu->transform()->childCount();
        menu->ComingSoonUpdate(0);
        menu->ComingSoonUpdate(0);
        ASSERT_EQ(menu->transform()->childCount(), before + 2) << "presses stack copies";
        engine::Transform* copy = menu->transform()->GetChild(static_cast<int>(before));
        const engine::Vector3 expected = menu->itemsBtn->transform()->position() + menu->soonShift;
        EXPECT_NEAR((copy->position() - expected).magnitude(), 0.0f, 1e-3f);
        engine::Text* text = copy->gameObject()->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->color, scheme == 1 ? menu->holdColorDark : menu->holdColorLight);
        // Just past the 3 s life of the copies. Both must be gone here, or the second scheme would
        // start from a wrong baseline.
        RunFor(3.05f);
        EXPECT_EQ(menu->transform()->childCount(), before) << "gone after 3 s";
    }
}

TEST_F(LevelFlowScene, SoonInitterSpawnsOverItselfWithoutRecolouring) {
    Enter("level2", 1);
    UIMainMenu* menu = Menu();
    auto* initter = menu->itemsBtn->gameObject()->AddComponent<UISoonInitter>();
    initter->animationComingSoon = menu->animationComingSoon;
    initter->soonShift = engine::Vector3(0, 0.5f, 0);
    // The text in the source object that gets copied. Its colour is the reference: unlike the
    // menu's own variant, this one must leave the copy's colour as it was.
    engine::Text* authored = menu->animationComingSoon->GetComponentInChildren<engine::Text>(true);
    initter->ComingSoonUpdate();
    engine::Transform* self = initter->transform();
    // The button already has two children, so the copy is the third, at index 2, and is attached
    // to the button and not to the menu.
    ASSERT_EQ(self->childCount(), 3) << "the icon, the caption and the copy";
    engine::Transform* copy = self->GetChild(2);
    EXPECT_NEAR((copy->position() - (self->position() + initter->soonShift)).magnitude(), 0.0f,
                1e-3f);
    EXPECT_EQ(copy->gameObject()->GetComponentInChildren<engine::Text>(true)->color,
              authored->color);
    RunFor(3.05f);
    EXPECT_EQ(self->childCount(), 2);
}

// The trigger has to ignore bodies without a character, light up on the first pass of the runner,
// and stay as it is on the second.
TEST_F(LevelFlowScene, SavePointLightsOnceAndOnlyForTheRunner) {
    Enter("level10", 10, false);  // the first level with a save point
    SavePoint* save = FindObjectOfType<SavePoint>();
    ASSERT_NE(save, nullptr);
    engine::GameObject* glow = save->glow.Get();
    engine::MeshRenderer* button = save->btnRender.Get();
    // Remembered before anything touches the button, to prove that lighting up really swaps the
    // material.
    const auto offMaterial = button->sharedMaterials()[0];
    // A body without a character: nothing.
    engine::Collider* floor = nullptr;
    // Keeps the last match, which is enough: it takes a solid collider whose own object carries no
    // character component.
    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>())
        if (!c->gameObject()->GetComponent<Character>() && !c->isTrigger) floor = c;
    ASSERT_NE(floor, nullptr);
    // Calls the handler directly, so no physics contact is needed for the refusal to be tested.
    save->OnTriggerEnter(floor);
    EXPECT_FALSE(save->IsActive());
    EXPECT_FALSE(glow->activeSelf());

    // Has to be read before the runner enters, because the pop changes the scale at once and the
    // later checks are measured against this resting size.
    const engine::Vector3 rest = glow->transform()->localScale();
    EnterWithRunner(save);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_EQ(button->sharedMaterials()[0], save->btnOn);
    EXPECT_NE(button->sharedMaterials()[0], offMaterial);
    EXPECT_NEAR(glow->transform()->localScale().x, rest.x * 0.2f, 1e-4f) << "pops from a fifth";
    // Long enough for the pop to finish, so a second pop would stand out as a drop back to a fifth
    // of the size.
    RunFor(0.45f);
    EXPECT_NEAR(glow->transform()->localScale().x, rest.x, 1e-3f);
    EnterWithRunner(save);
    EXPECT_NEAR(glow->transform()->localScale().x, rest.x, 1e-3f) << "the second pass does not pop";
}

// Built from bare objects without a scene. It does not use the level fixture, so it resets the
// engine itself before and after and leaves no objects to other tests.
TEST(ControlsSwapperTest, ModeSwitchTogglesAndUpdateBtnOnlyDisplays) {
    engine::Engine::Reset();
    auto* go = engine::GameObject::Create("Swapper");
    auto* swapper = go->AddComponent<ControlsSwapper>();
    auto* image = engine::GameObject::Create("Button")->AddComponent<engine::Image>();
    auto* hold = engine::GameObject::Create("Hold")->AddComponent<engine::Text>();
    auto* tap = engine::GameObject::Create("Tap")->AddComponent<engine::Text>();
    swapper->button = image;
    swapper->startHold = hold;
    swapper->startTap = tap;
    // Starts in hold mode, so the three switches below must give tap, hold and tap again.
    swapper->repushToContinue.SetValue(true);
    struct Step {
        bool hold;
        float alpha;
    };
    swapper->UpdateBtn();
    swapper->UpdateBtn();
    EXPECT_TRUE(swapper->repushToContinue.Value()) << "displaying changes nothing";
    for (const Step& s : {Step{false, 0.0f}, Step{true, 0.30078125f}, Step{false, 0.0f}}) {
        swapper->ModeSwitch();
        EXPECT_EQ(swapper->repushToContinue.Value(), s.hold);
        EXPECT_EQ(hold->gameObject()->activeSelf(), s.hold);
        EXPECT_EQ(tap->gameObject()->activeSelf(), !s.hold);
        EXPECT_FLOAT_EQ(image->color.a, s.alpha);
    }
    engine::Engine::Reset();
}

// The shown state is read through static calls and kept in the preferences, so it does not depend
// on the panel object.
TEST_F(LevelFlowScene, RatePanelRaisesThePromptOpensTheStoreAndRemembersItWasShown) {
    Enter("level1", 0);
    UICustomRateUs* rate = flow_test::FindIncludingInactive<UICustomRateUs>();
    ASSERT_NE(rate, nullptr);
    std::vector<std::string> opened;
    // Replaces the real opener with one that records addresses, so no browser starts and the test
    // can count the calls.
    engine::Application::urlOpener = [&](const std::string& url) { opened.push_back(url); };
    EXPECT_FALSE(UICustomRateUs::isRateShown());
    rate->ShowRatePopup();
    EXPECT_TRUE(rate->gameObject()->activeSelf());
    EXPECT_TRUE(UICustomRateUs::isRateShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rate_shown"), 1);
    rate->RateUs();
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], engine::ProjectSettings::Current().App("storeUrl"));
    EXPECT_EQ(EventsNamed("custom_rate_app_shown").size(), 2u);

    engine::ProjectSettings::Current().app["storeUrl"] = "file:///etc/passwd";
    rate->RateUs();
    EXPECT_EQ(opened.size(), 1u) << "only http(s) addresses reach the opener";
    UICustomRateUs::SetRateShown(false);
    EXPECT_FALSE(UICustomRateUs::isRateShown());
    // The opener refers to the local list above and has to be cleared before that list goes out of
    // scope.
    engine::Application::urlOpener = {};
}

}  // namespace

namespace {

// Checks three moments of the entrance: the start, the landing after 0.32 s, and the end of the
// bounce at about 1.42 s.
TEST_F(LevelFlowScene, LogoDropsInThenSettlesWithABounce) {
    Enter("level2", 1);
    auto* logo = engine::FindObjectOfType<UILogoAppear>();
    ASSERT_NE(logo, nullptr);
    engine::RectTransform* rt = logo->rect.Get();
    ASSERT_NE(rt, nullptr);
    EXPECT_GT(rt->anchoredPosition().y, 1000.0f) << "starts high above its place";
    // Compares the ratio of height to width, about 1.86, so the check is about the stretch and not
    // the overall size.
    EXPECT_NEAR(rt->localScale().y / rt->localScale().x, 1.3f / 0.7f, 0.05f) << "stretched";
    RunFor(0.32f);
    EXPECT_NEAR(rt->anchoredPosition().y, -200.0f, 1.0f) << "landed at its resting height";
    RunFor(1.1f);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rt->localScale().y, 1.0f, 1e-3f);
}

}  // namespace
