// Tweens in the frame: delays, start values, completion order, kill and complete, time scales,
// dying with their target, rotations, loops, paths and punches.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/internal/scene_manager_internal.h"
#include "engine/core/mathf.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/tween/tween_path.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Gives each test one object of its own and its transform. Time moves only through Engine::Step,
// so every expected value can be worked out from the number of frames run.
class TweenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the object is made in the engine state it prepares.
        EngineTest::SetUp();
        go = GameObject::Create("mover");
        t = go->transform();
    }
    // Frames of 0.1 s keep the arithmetic readable.
    void Frames(int n) {
        // Five frames are half a second and ten are a whole one. Sums of 0.1 pick up rounding,
        // which is why values in mid-tween are compared with a tolerance.
        for (int i = 0; i < n; ++i) Engine::Step(0.1);
    }
    GameObject* go = nullptr;
    Transform* t = nullptr;
};

TEST_F(TweenTest, DelayRunsFirstAndTheStartValueIsReadAfterIt) {
    // With a linear ease and a start read as 5, half of the one-second run gives 5 + 0.5 * (10 -
    // 5) = 7.5; a start read at creation would give 5 instead.
    Tweens::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(t->position().x, 0.0f);
    t->SetPosition({5, 0, 0});  // moved during the delay: the tween starts from here
    Frames(2);                  // 0.5 s: the delay is over, nothing of the tween has run
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(t->position().x, 7.5f, 1e-4f);
    Frames(5);
    // Exact on purpose: the last update has to land on the end value itself, not on an
    // interpolation close to it.
    EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, CompletionCallbacksFireInTheTweenPassInOrderOfFinishing) {
    std::vector<std::string> log;
    // Delay plus duration is 0.5 s, so this one ends on frame 5, although it was created before
    // the tween that ends on frame 4.
    Tweens::MoveX(t, 1.0f, 0.3f).SetDelay(0.2f).OnComplete([&] {
        log.push_back("a@" + std::to_string(Time::frameCount));
    });
    Tweens::MoveY(t, 1.0f, 0.4f).OnComplete([&] {
        log.push_back("b@" + std::to_string(Time::frameCount));
    });
    auto c = Tweens::MoveZ(t, 1.0f, 0.5f);
    // The lambda holds c by reference, so the handle must exist before the callback is attached.
    // When the callback runs, the handle must already read as inactive.
    c.OnComplete([&] { log.push_back(c.IsActive() ? "c still active" : "c done"); });
    Frames(6);
    // The first and third tweens both end on frame 5, and that tie is expected in creation order.
    // Between different frames only the finishing time counts.
    EXPECT_EQ(log, (std::vector<std::string>{"b@4", "a@5", "c done"}));
    EXPECT_EQ(t->position(), Vector3(1, 1, 1));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsWhereItStandsAndCompleteJumpsToTheEnd) {
    int completions = 0;
    auto killed =
        Tweens::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    auto completed = Tweens::Scale(t, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(5);
    // Killing leaves x at the half-way value 5 and skips the callback, while completing writes the
    // end scale and runs it. That is why a single completion is counted.
    killed.Kill();
    completed.Complete();
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(completed.IsActive());
    // Ten more frames are enough for the killed tween to have finished, so x would read 10 and the
    // count 2 if it were still running.
    Frames(10);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillByTargetStopsAllOfItsTweensWithOrWithoutCompleting) {
    GameObject* other = GameObject::Create("other");
    int completions = 0;
    auto count = [&] { ++completions; };
    Tweens::MoveX(t, 10.0f, 1.0f).OnComplete(count);
    Tweens::Scale(t, 2.0f, 1.0f).OnComplete(count);
    Tweens::MoveX(other->transform(), 10.0f, 1.0f).OnComplete(count);
    Frames(2);
    // The result is the number of tweens ended, here the move and the scale on this transform.
    // Without the second argument no callback runs.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(Tweens::IsTweening(other->transform()));
    // Passing true finishes the tween instead of dropping it: x jumps to 10 and the callback is
    // counted.
    EXPECT_EQ(Tweens::Kill(other->transform(), true), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other->transform()->position().x, 10.0f);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    float scaled = 0, unscaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // Four frames at scale zero add nothing to the scaled tween, while the unscaled one gains 4 *
    // 0.1 = 0.4.
    Time::timeScale = 0;
    Frames(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
    // At half speed the next four frames are worth 4 * 0.1 * 0.5 = 0.2 s to the scaled tween. The
    // other goes on by 0.4 to 0.8.
    Time::timeScale = 0.5f;
    Frames(4);
    EXPECT_NEAR(scaled, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.8f, 1e-5f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
    GameObject* holder = GameObject::Create("holder");
    int calls = 0, sets = 0;
    // The counter is shared: this tween raises it from its update callback, the value tween below
    // from its setter.
    Tweens::Move(t, {5, 5, 5}, 1.0f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++sets; });
    float value = 0;
    // A value tween works through a getter and a setter and has no object of its own, so the
    // holder is passed as the target that its life depends on.
    Tweens::To([&] { return value; },
               [&](float v) {
                   value = v;
                   ++sets;
               },
               1.0f, 1.0f, holder)
        .OnComplete([&] { ++calls; });
    Frames(2);
    const int setsBefore = sets;
    EXPECT_GT(setsBefore, 0);
    // Destroy is deferred, so both tweens still get one update in the next frame. Those are the
    // two extra counts expected at the end.
    Destroy(go);
    Destroy(holder);
    Frames(1);  // the destruction happens after this frame's tween pass
    // Long enough for both one-second tweens to have finished, so a missing completion shows that
    // they died and not that they are still waiting.
    Frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sets, setsBefore + 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Completing a tween whose target has just gone must not touch the target or call back.
TEST_F(TweenTest, CompletingATweenWhoseTargetIsGoneEndsItSilently) {
    // The two routes that end a tween on request: through its own handle, or through the call that
    // ends all of them.
    enum class Ending { Handle, AllWithCompletion };
    for (Ending ending : {Ending::Handle, Ending::AllWithCompletion}) {
        SCOPED_TRACE(static_cast<int>(ending));
        GameObject* mover = GameObject::Create("doomed mover");
        GameObject* holder = GameObject::Create("doomed holder");
        int calls = 0, sets = 0;
        float value = 0;
        auto move = Tweens::Move(mover->transform(), {5, 5, 5}, 1.0f).OnComplete([&] { ++calls; });
        auto fade = Tweens::To([&] { return value; },
                               [&](float v) {
                                   value = v;
                                   ++sets;
                               },
                               1.0f, 1.0f, holder)
                        .OnComplete([&] { ++calls; });
        Frames(2);
        const int setsBefore = sets;
        // Unlike Destroy, this takes the objects away at once, with no tween pass in between. The
        // tweens are therefore asked to complete before any update could have noticed the loss.
        DestroyImmediate(mover);
        DestroyImmediate(holder);
        if (ending == Ending::Handle) {
            move.Complete();
            // Kill with true asks for completion just as Complete does, so both spellings are
            // covered in the handle case.
            fade.Kill(true);
        } else {
            Tweens::KillAll(true);
        }
        EXPECT_EQ(calls, 0);
        // The count comes from the value tween's setter alone; completing it would have written
        // the end value and raised the count by one.
        EXPECT_EQ(sets, setsBefore);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(fade.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

// What a plain-value tween of a scene writes into.
class Gauge : public Behaviour {
    HUSHRUN_TYPE(Gauge, Behaviour)
public:
    float level = 0;
};

TEST_F(TweenTest, TweensWithoutATargetEndWithTheSceneTheyWereMadeIn) {
    int sets = 0, completions = 0;
    float loose = 0;
    // Made outside any scene: nothing to end with.
    engine::SceneManagerInternal::UnloadAll();
    // Its two seconds outlast the few frames run here, so it is still active at the end unless a
    // scene load takes it down.
    auto outside = Tweens::To([&] { return loose; }, [&](float v) { loose = v; }, 1.0f, 2.0f);
    // The factory runs on each load of this path, so the second load builds a new gauge and the
    // pointer taken after the first one goes stale.
    SceneManager::RegisterSceneFactory(
        "scenes/hud.json", [](Scene) { GameObject::Create("gauge")->AddComponent<Gauge>(); });
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/hud.json", LoadSceneMode::Single, error));
    Gauge* gauge = FindObjectOfType<Gauge>();
    ASSERT_NE(gauge, nullptr);
    // No target is passed, so only the scene that was active at creation can tell the tween to
    // stop. The raw pointer in both lambdas is valid for just as long as that scene.
    auto fill = Tweens::To([gauge] { return gauge->level; },
                           [gauge, &sets](float v) {
                               gauge->level = v;
                               ++sets;
                           },
                           1.0f, 1.0f)
                    .OnComplete([&] { ++completions; });
    Frames(2);
    ASSERT_GT(sets, 0);
    const int setsBefore = sets;
    // The next load frees the gauge; the tween must not write into it again.
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/hud.json", LoadSceneMode::Single, error));
    Frames(2);
    // The tween has already ended with its scene, so completing it through the old handle must
    // neither write nor call back.
    fill.Complete();
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_TRUE(outside.IsActive());
    // The one left is the tween made outside any scene.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, AStartCallbackThatDestroysTheTargetEndsTheTween) {
    GameObject* mover = GameObject::Create("doomed mover");
    int completions = 0;
    auto h = Tweens::Move(mover->transform(), {5, 5, 5}, 1.0f)
                 .OnStart([&] { DestroyImmediate(mover); })
                 .OnComplete([&] { ++completions; });
    Frames(2);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ATweenCreatedDuringThePassStartsInTheNextPass) {
    float value = 0;
    // This tween lasts one frame, so its callback adds another tween while the pass over the
    // tweens is still under way.
    Tweens::MoveX(t, 1.0f, 0.1f).OnComplete([&] {
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f)
            .SetEase(Ease::Linear);
    });
    Frames(1);
    // Had the new tween joined the same pass, the value would already be 0.1 / 0.2 = 0.5 here. It
    // reaches that one frame later.
    EXPECT_EQ(value, 0.0f);
    Frames(1);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ADeadHandleNeverReachesTheTweenThatReusesItsRecord) {
    auto first = Tweens::MoveX(t, 1.0f, 0.1f);
    Frames(1);
    EXPECT_FALSE(first.IsActive());
    // Created right after the first has ended, so it can take over the freed record. The old
    // handle must not be mistaken for a handle to it.
    auto second = Tweens::MoveY(t, 1.0f, 1.0f);
    first.Kill();
    // If this reached the second tween, the five-second delay would hold y at 0 through the next
    // frame.
    first.SetDelay(5.0f);
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    EXPECT_GT(t->position().y, 0.0f);
}

TEST_F(TweenTest, PerAxisTweensLeaveTheOtherAxesAloneAndRelativeAddsToTheStart) {
    t->SetPosition({1, 2, 3});
    // Relative makes 4 a distance: the end is the start value 2 plus 4, so y finishes at 6.
    Tweens::MoveY(t, 4.0f, 1.0f).SetRelative();
    Frames(5);
    // Moves x while the y tween is running. A tween that wrote the whole position would put x back
    // to 1.
    t->SetPosition({9, t->position().y, 3});
    Frames(5);
    EXPECT_EQ(t->position(), Vector3(9, 6, 3));
}

struct ShortWayCase {
    // The signed turn expected: 350 to 10 is +20 through the full circle, and 0 to 270 is -90.
    float from, to, change;
};

TEST_F(TweenTest, RotationsGoTheShorterWayRoundPerAxis) {
    const ShortWayCase cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 270, -90}, {90, 0, -90}};
    for (const ShortWayCase& c : cases) {
        SCOPED_TRACE(c.from);
        // Each case sets its own start. The tween of the case before has run its full ten frames
        // by then, so it no longer turns the object.
        t->SetRotation(Quaternion::Euler(0, c.from, 0));
        Tweens::Rotate(t, {0, c.to, 0}, 1.0f).SetEase(Ease::Linear);
        Frames(5);
        // Half way tells the directions apart: from 350 to 10 the short way stands at 360, the
        // long way would stand at 180.
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, c.from + c.change / 2, 0)),
                  0.01f);
        Frames(5);
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, c.to, 0)), 0.01f);
    }
}

TEST_F(TweenTest, AddingEulerAnglesAboutTheLocalAxesSpinsPastAFullTurn) {
    const Quaternion tilt = Quaternion::Euler(30, 0, 0);
    t->SetLocalRotation(tilt);
    // The added angle is not reduced to the shorter way, so 720 degrees in ten frames is 72 a
    // frame. It is applied on the right of the start rotation, which makes it turn about the
    // tilted axis.
    Tweens::LocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), tilt * Quaternion::Euler(0, 72, 0)), 0.01f);
    Frames(4);  // 360 degrees: back where it began
    EXPECT_LT(Quaternion::Angle(t->localRotation(), tilt), 0.01f);
    Frames(1);  // 432 = 72 past a turn: the same pose as frame one
    EXPECT_LT(Quaternion::Angle(t->localRotation(), tilt * Quaternion::Euler(0, 72, 0)), 0.01f);
    Frames(4);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), tilt), 0.01f);
}

struct LoopCase {
    LoopType type;
    // Values of x after 1.3 s, which is 0.3 s into the second loop, and after both loops are over.
    float at1_3, atEnd;
};

TEST_F(TweenTest, LoopsRestartOrRunBack) {
    // InQuad 0.3 s into a loop is 0.09 forward; running back it is InQuad(0.7) = 0.49.
    const LoopCase cases[] = {{LoopType::Restart, 0.9f, 10.0f}, {LoopType::Yoyo, 4.9f, 0.0f}};
    for (const LoopCase& c : cases) {
        // The restart case leaves x at 10, so the start has to be put back for the next case.
        t->SetPosition(Vector3::zero);
        Tweens::MoveX(t, 10.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, c.type);
        Frames(13);
        EXPECT_NEAR(t->position().x, c.at1_3, 1e-4f);
        // Brings the total to 2.1 s, just past the two loops. Restart ends on the target, while
        // the second yoyo loop ends back at the start.
        Frames(8);
        EXPECT_EQ(t->position().x, c.atEnd);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, ValueTweensReachTheirEndExactly) {
    Color c = Color::white;
    Vector2 v{1, 1};
    // Bouncing and elastic eases leave or overshoot the end on the way, so an exact match shows
    // that the last update writes the end value.
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color(0.2f, 0.4f, 0.6f, 0.0f), 0.5f)
        .SetEase(Ease::OutBounce);
    Tweens::To([&] { return v; }, [&](Vector2 x) { v = x; }, Vector2(-3, 7), 0.5f)
        .SetEase(Ease::InOutElastic);
    Frames(6);
    EXPECT_EQ(c.r, 0.2f);
    EXPECT_EQ(c.a, 0.0f);
    EXPECT_EQ(v.x, -3.0f);
    EXPECT_EQ(v.y, 7.0f);
}

TEST_F(TweenTest, AnAnimationCurveCanBeTheEase) {
    float value = 0;
    // Rises to 0.1 at half time, then on to 1.
    AnimationCurve curve(
        {Keyframe(0, 0, 0.2f, 0.2f), Keyframe(0.5f, 0.1f, 0.2f, 0.2f), Keyframe(1, 1, 0, 0)});
    // The curve's value at half time, 0.1, is the share of the way covered: 0.1 * 10 = 1, where a
    // linear ease would give 5.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(curve);
    Frames(5);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
}

TEST_F(TweenTest, PathsPassThroughTheirPointsAtConstantSpeed) {
    const std::vector<Vector3> points = {{2, 0, 0}, {2, 2, 1}, {0, 3, 4}};
    std::vector<Vector3> samples;
    // The path begins at the object's own position, the origin, and the callback samples it after
    // each update.
    Tweens::Path(t, points, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        samples.push_back(t->position());
    });
    for (int i = 0; i < 200; ++i) Engine::Step(0.005);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back(), points.back());
    for (const Vector3& p : points) {
        float nearest = 1e9f;
        for (const Vector3& s : samples) nearest = std::min(nearest, Vector3::Distance(s, p));
        // Three chords of 2, 2.24 and 3.74 over 200 steps put samples about 0.04 apart, so the
        // nearest one should lie about 0.02 away at most.
        EXPECT_LT(nearest, 0.03f) << p.x << "," << p.y << "," << p.z;
    }
    // Equal time steps cover nearly equal distances (the length table evens the speed out).
    float shortest = 1e9f, longest = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        float d = Vector3::Distance(samples[i - 1], samples[i]);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    // Giving each segment the same time would already make a ratio of about 3.74 / 2 = 1.9 between
    // the longest and the shortest chord.
    EXPECT_LT(longest / shortest, 1.3f);
}

TEST(CatmullRomPathTest, TheCurrentPositionIsOnlyPrependedWhenItDiffers) {
    CatmullRomPath path;
    path.Build({{0, 0, 0}, {1, 0, 0}}, 10);
    // Two points make one segment; the ends mirrored beyond them only shape the curve and add no
    // length.
    EXPECT_EQ(path.segmentCount(), 1);
    EXPECT_NEAR(path.length(), 1.0f, 1e-5f);  // mirrored ends keep a straight line straight
    EXPECT_EQ(path.Evaluate(0.5f), Vector3(0.5f, 0, 0));
    EXPECT_EQ(path.Evaluate(1.0f), Vector3(1, 0, 0));
}

TEST_F(TweenTest, APathStartingWhereTheObjectStandsDoesNotDoubleTheFirstPoint) {
    t->SetPosition({1, 0, 0});
    // The first point is where the object stands, so the path is the single stretch from 1 to 3
    // and half the time gives x = 2.
    Tweens::Path(t, {{1, 0, 0}, {3, 0, 0}}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);
}

TEST(PunchOffsetTest, SegmentsReachThePunchThenDecayingSwingsBack) {
    // The second argument is progress from 0 to 1, not seconds: the case lasting 0.05 s still
    // passes 1/3. That is the end of the first of two segments, in proportion 1 to 2.
    const Vector3 punch{0, 2, 0};
    // vibrato 10 over 1 s: 10 segments in proportion 1..10 of 55 parts
    EXPECT_EQ(PunchOffset(punch, 1.0f / 55.0f, 1.0f, 10, 0.5f), punch);
    // second target: minus the punch clamped to 9/10 of its strength, times the elasticity
    EXPECT_NEAR(PunchOffset(punch, 3.0f / 55.0f, 1.0f, 10, 0.5f).y, -0.9f, 1e-5f);
    // third: plus the punch clamped to 8/10
    EXPECT_NEAR(PunchOffset(punch, 6.0f / 55.0f, 1.0f, 10, 0.5f).y, 1.6f, 1e-5f);
    // half way through the first segment, eased out quadratically: 0.75 of the punch
    EXPECT_NEAR(PunchOffset(punch, 0.5f / 55.0f, 1.0f, 10, 1.0f).y, 1.5f, 1e-5f);
    // at least two segments, however short
    EXPECT_NEAR(PunchOffset(punch, 1.0f / 3.0f, 0.05f, 10, 1.0f).y, 2.0f, 1e-5f);
    // At full progress the offset is zero, so whatever it is added to comes back to its rest
    // value.
    EXPECT_EQ(PunchOffset(punch, 1.0f, 1.0f, 10, 1.0f), Vector3::zero);
}

TEST_F(TweenTest, PunchesEndExactlyAtRest) {
    const Vector3 restPosition{1.25f, -3.5f, 0.1f}, restScale{1.5f, 0.75f, 2.0f};
    const Quaternion restRotation = Quaternion::Euler(10, 20, 30);
    t->SetLocalPosition(restPosition);
    t->SetLocalScale(restScale);
    t->SetLocalRotation(restRotation);
    // Read back after setting, so that the final check compares with what the transform holds and
    // not with the value passed in.
    const Quaternion stored = t->localRotation();
    float furthest = 0;
    Tweens::PunchPosition(t, {0, 1, 0}, 0.7f, 10, 0.3f).OnUpdate([&] {
        furthest = std::max(furthest, Vector3::Distance(t->localPosition(), restPosition));
    });
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.9f);
    Tweens::PunchRotation(t, {0, 45, 0}, 0.5f, 7);
    // Seventy frames at 60 a second are about 1.17 s, beyond the longest punch of 0.9 s.
    for (int i = 0; i < 70; ++i) Engine::Step(1.0 / 60.0);
    EXPECT_GT(furthest, 0.5f);  // the first, shortest segment reaches the punch between frames
    // Exact comparison per component: a residue left by adding and removing offsets would add up
    // over repeated punches.
    EXPECT_EQ(t->localPosition().x, restPosition.x);
    EXPECT_EQ(t->localPosition().y, restPosition.y);
    EXPECT_EQ(t->localPosition().z, restPosition.z);
    EXPECT_EQ(t->localScale().x, restScale.x);
    EXPECT_EQ(t->localScale().y, restScale.y);
    EXPECT_EQ(t->localScale().z, restScale.z);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), stored), 1e-3f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ResetDropsEveryTween) {
    int calls = 0;
    auto h = Tweens::MoveX(t, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    Frames(1);
    // The tween still has 0.9 s to run. The reset must drop it without completing it, and the
    // handle that outlives it must read as inactive.
    Engine::Reset();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Engine::Step(0.1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
