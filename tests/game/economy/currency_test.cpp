// Coin balances and their counters: what is stored when, how the label counts, how many objects
// fly and when they land, the show/hide timing, spending, and damaged stored balances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/currency_store.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_adder.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/ui_currency_node.h"
#include "game/economy/ui_currency_node2.h"
#include "game/support/phone_canvas_fixture.h"

namespace {

using namespace engine;
using game::UICurrencyAdder;
using game::UICurrencyAdder2;
using game::UICurrencyNode;
using game::UICurrencyNode2;

// Supplies a coin template, a list of the warnings logged under "Currency", and helpers that build
// a counter with its adder and run time in whole frames.
class CurrencyTest : public game_test::PhoneCanvasTest {
protected:
    void SetUp() override {
        PhoneCanvasTest::SetUp();
        Log::SetQuiet(true);
        // The listener captures this fixture, so TearDown has to remove it before the fixture goes
        // away. Messages from other sources are ignored, which keeps the warning counts exact.
        Log::SetListener([this](LogLevel level, std::string_view source, std::string_view msg) {
            if (level == LogLevel::Warning && source == "Currency") warnings.emplace_back(msg);
        });
        // The flying object's template stays inactive; the pool copies it.
        RectTransform* coin = RectTransform::Create("Coin", canvas);
        coin->SetSizeDelta({60, 60});
        coin->gameObject()->AddComponent<Image>();
        // Inactive from the start, so the template itself neither shows nor counts as a flying
        // coin.
        coin->gameObject()->SetActive(false);
        flyingCoin = coin->gameObject();
    }
    void TearDown() override {
        // The listener goes first, so nothing logged while the base fixture shuts down reaches the
        // warnings list.
        Log::SetListener({});
        Log::SetQuiet(false);
        PhoneCanvasTest::TearDown();
    }
    // A counter panel at the top right with its icon and label, and an adder flying to it.
    UICurrencyNode2* MakeNode2(
        UICurrencyNode2::Visual visual,
        UICurrencyNode2::AppearTiming appear = UICurrencyNode2::AppearTiming::Always) {
        RectTransform* panel = RectTransform::Create("Coins", canvas);
        panel->SetAnchoredPosition({0, 800});
        panel->SetSizeDelta({300, 120});
        RectTransform* icon = RectTransform::Create("Icon", panel);
        icon->gameObject()->AddComponent<Image>()->sprite = {"coin", {}};
        // The label stands beside the icon, so the two can be shown, hidden and scaled separately.
        RectTransform* label = RectTransform::Create("Label", panel);
        // Fields first, then the wake, as a scene load does.
        panel->gameObject()->SetActive(false);
        // The component is added while its panel is inactive, so it does not wake until the fields
        // below are set. Adding it to an active panel would wake it without a prefName or a label.
        auto* node = panel->gameObject()->AddComponent<UICurrencyNode2>();
        node->destination = panel;
        node->iconImg = icon->gameObject()->GetComponent<Image>();
        node->currencyCountText = label->gameObject()->AddComponent<Text>();
        node->prefName = "kCurCoins";
        node->visual = visual;
        node->appear = appear;
        node->fullCurrency = {"coin", {}};
        node->emptyCurrency = {"coin_empty", {}};
        node->emptyAlpha = 0.4f;
        node->autohideTime = 2;
        // This is the wake; the node reads the balance under prefName from here on, so a test must
        // store its starting balance before calling this helper.
        panel->gameObject()->SetActive(true);
        auto* adderGo = RectTransform::Create("Adder", canvas)->gameObject();
        // Replaces the adder of an earlier call, so after a second call adder2 refers to the
        // newest node.
        adder2 = adderGo->AddComponent<UICurrencyAdder2>();
        adder2->flyingObj = flyingCoin;
        adder2->currencyNode = node;
        // One frame passes before the caller looks at the label or the icon.
        Engine::Step();
        return node;
    }
    // Takes the base type, so it works for both kinds of adder. Landed coins stay in the pool but
    // inactive, so the pool's size says nothing about how many are flying.
    int ActiveFlyers(const game::CurrencyFlight* adder) const {
        int n = 0;
        for (const auto& go : adder->currencyPool)
            if (go && go->activeSelf()) ++n;
        return n;
    }
    static void Run(float seconds) {
        // Steps whole frames of 1/60 s. The small margin keeps rounding in the running sum from
        // adding a frame: Run(0.8f) gives 48 steps, not 49.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) Engine::Step();
    }

    GameObject* flyingCoin = nullptr;
    UICurrencyAdder2* adder2 = nullptr;
    std::vector<std::string> warnings;
};

// Storage and display are separate: the balance jumps to 47 at the call, while the label waits for
// the coins. With 7 coins there is one flying object per coin, so each landing stands for exactly
// 1.
TEST_F(CurrencyTest, FewObjectsCountTheNumberUpOneByOneAndPopTheIcon) {
    PlayerPrefs::SetInt("kCurCoins", 40);
    UICurrencyNode2* node = MakeNode2(UICurrencyNode2::Visual::Counter);
    EXPECT_EQ(node->currencyCountText->text, "40");
    adder2->AddCurrency(7, {540, 300, 0}, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 47) << "stored at the call";
    EXPECT_EQ(ActiveFlyers(adder2), 1) << "the first flies at once";
    // The seventh coin leaves about 0.6 s after the first, and the first lands at 1.5 s, so at 0.8
    // s all seven are in the air.
    Run(0.8f);
    EXPECT_EQ(ActiveFlyers(adder2), 7) << "then one every 0.1 s (a frame's rounding each)";
    EXPECT_EQ(node->currencyCountText->text, "40");

    // Each lands 1.5 s after its launch; the number rises by one at each landing.
    std::vector<int> shown;
    float iconPeak = 1;
    // These 120 frames reach from 0.8 s to 2.8 s, past the last landing at about 0.6 + 1.5 = 2.1 s
    // and the icon's return to its normal size.
    for (int f = 0; f < 120; ++f) {
        Engine::Step();
        const std::string& s = node->currencyCountText->text;
        // Records the label only when it changes, so a skipped or repeated number would show up in
        // the list.
        if (shown.empty() || std::to_string(shown.back()) != s) shown.push_back(std::stoi(s));
        // Samples the scale each frame, since the pop is over by the time the loop ends.
        iconPeak = std::max(iconPeak, node->iconImg->transform()->localScale().x);
    }
    EXPECT_EQ(shown, (std::vector<int>{40, 41, 42, 43, 44, 45, 46, 47}));
    EXPECT_FLOAT_EQ(iconPeak, 1.2f);
    EXPECT_FLOAT_EQ(node->iconImg->transform()->localScale().x, 1.0f);
    EXPECT_EQ(ActiveFlyers(adder2), 0);
}

// For 25 coins the flight is capped at ten objects, so a landing no longer stands for one coin and
// the label counts on a timer instead. Speed divides both times: at 1.5 the delay is 1.5 / 1.5 = 1
// s and the count takes 1 / 1.5 = 2/3 s.
TEST_F(CurrencyTest, ManyObjectsFlyTenAndCountSmoothlyAfterTheDelay) {
    struct Case {
        float speed, countStart, countLength;
    };
    for (Case c : {Case{1, 1.5f, 1}, Case{1.5f, 1.0f, 2.0f / 3}}) {
        SCOPED_TRACE(c.speed);
        // Stored before the node is built, because the first turn leaves 125 behind.
        PlayerPrefs::SetInt("kCurCoins", 100);
        UICurrencyNode2* node = MakeNode2(UICurrencyNode2::Visual::Counter);
        adder2->AddCurrency(25, {540, 300, 0}, c.speed);
        EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 125);
        // The label: still at 100 until the count starts, then rising steadily to 125.
        float t = 0;
        int last = 100;
        bool moved = false;
        // The extra 0.2 s covers frames that end late, so the final value is in place when the
        // loop ends.
        while (t < c.countStart + c.countLength + 0.2f) {
            Engine::Step();
            t += 1.0f / 60;
            int v = std::stoi(node->currencyCountText->text);
            // The margin is a little over one frame (0.0167 s), since the count may begin on
            // either side of the exact time.
            if (t < c.countStart - 0.02f) {
                EXPECT_EQ(v, 100) << t;
            }
            EXPECT_GE(v, last);
            // A value strictly between the ends proves that the label did not jump from 100 to
            // 125.
            if (v > 100 && v < 125) moved = true;
            last = v;
        }
        EXPECT_EQ(adder2->i0, 10) << "ten flew, no more";
        EXPECT_TRUE(moved) << "counted through the numbers between";
        EXPECT_EQ(node->currencyCountText->text, "125");
        Run(1.0f);
        EXPECT_EQ(ActiveFlyers(adder2), 0);
        // The old panel is switched off before the next turn builds another one on the same key.
        node->gameObject()->SetActive(false);
    }
}

// An amount of 0 launches no coin and leaves the label alone. The second half overlaps two
// flights, so that the pool of ten wraps around while earlier coins are still in the air.
TEST_F(CurrencyTest, ZeroFliesNothingAndASecondCallReusesThePoolInRotation) {
    UICurrencyNode2* node = MakeNode2(UICurrencyNode2::Visual::Counter);
    adder2->AddCurrency(0, {540, 300, 0}, 1);
    Run(2.0f);
    EXPECT_EQ(ActiveFlyers(adder2), 0);
    EXPECT_EQ(node->currencyCountText->text, "0");

    adder2->AddCurrency(8, {540, 300, 0}, 1);
    // The eighth coin leaves at about 0.7 s and none lands before 1.5 s.
    Run(1.0f);  // all eight in the air
    EXPECT_EQ(adder2->i0, 8);
    adder2->AddCurrency(4, {540, 300, 0}, 1);  // reuses 8, 9, 0, 1: two earlier flights cut
    Run(3.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 12);
    // Six of the first flight and all four of the second reported their arrival on top of the
    // stored 8 the second call started from: the shown number stops at the balance.
    EXPECT_EQ(node->amountVisual, 12);
    // Adding up the arrivals alone would give 8 + 6 + 4 = 18, while the stored balance is 8 + 4 =
    // 12; the label has to follow the balance.
    EXPECT_EQ(node->currencyCountText->text, "12");
    EXPECT_EQ(adder2->i0, 12);
}

// The smooth count runs from 1.5 s to 2.5 s, so at 1.8 s it is 0.3 s in. The instant add has to
// end it, because its target of 25 was fixed before the 5 coins came.
TEST_F(CurrencyTest, CoinsAddedAtOnceDuringASmoothCountShowTheWholeBalance) {
    UICurrencyNode2* node = MakeNode2(UICurrencyNode2::Visual::Counter);
    adder2->AddCurrency(25, {540, 300, 0}, 1);
    Run(1.8f);  // the count from 0 to 25 is under way
    node->AddCurrencyInstant(5);
    EXPECT_EQ(node->currencyCountText->text, "30");
    // Runs to 3.3 s, past the time at which the old count would have written its final 25.
    Run(1.5f);
    EXPECT_EQ(node->currencyCountText->text, "30") << "the older count does not come back";
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 30);
}

// With no coins stored the node hides its label and shows the empty sprite at emptyAlpha. A
// balance above zero switches to the full sprite at full alpha, and the icon doesn't tell how
// large the balance is.
TEST_F(CurrencyTest, SingularLookShowsAnEmptyOrAFullIcon) {
    UICurrencyNode2* node = MakeNode2(UICurrencyNode2::Visual::Singular);
    EXPECT_FALSE(node->currencyCountText->gameObject()->activeSelf());
    EXPECT_EQ(node->iconImg->sprite.id, "coin_empty");
    EXPECT_FLOAT_EQ(node->iconImg->color.a, 0.4f);
    node->AddCurrencyInstant(3);
    EXPECT_EQ(node->iconImg->sprite.id, "coin");
    EXPECT_FLOAT_EQ(node->iconImg->color.a, 1.0f);
}

// The hide timer counts from the last arrival, not from the call, so a panel can't leave while
// coins are still flying to it. The test finds that arrival by watching the shown amount.
TEST_F(CurrencyTest, AutohideSlidesOutAfterQuietTimeAndFlightsBringItBack) {
    UICurrencyNode2* node =
        MakeNode2(UICurrencyNode2::Visual::Counter, UICurrencyNode2::AppearTiming::Autohide);
    auto* rt = node->destination.Get();
    EXPECT_FALSE(node->appeared) << "first enable: not shown yet, left where the scene put it";
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0);
    adder2->AddCurrency(2, {540, 300, 0}, 1);
    // Set at the call, well before the first coin lands, so the panel has time to slide in.
    EXPECT_TRUE(node->appeared);
    Run(0.7f);
    EXPECT_NEAR(rt->anchoredPosition().x, 0, 1) << "slid in";
    // It slides out autohideTime (2 s) after the last arrival.
    float t = 0.7f, lastArrival = -1;
    int shown = node->amountVisual;
    // The 6 s limit ends the loop if the panel never hides; the timing check below then fails
    // instead of the test hanging.
    while (node->appeared && t < 6) {
        Engine::Step();
        t += 1.0f / 60;
        // The last change wins, so after the loop this holds the time of the second coin's
        // landing.
        if (node->amountVisual != shown) lastArrival = t;
        shown = node->amountVisual;
    }
    EXPECT_EQ(shown, 2);
    // Also fails when no arrival was seen, as lastArrival would still be -1.
    EXPECT_GT(lastArrival, 1.5f);
    // The tolerance is three frames, for the arrival, the timer and the loop's own step.
    EXPECT_NEAR(t - lastArrival, 2.0f, 0.05f);
    Run(0.7f);
    // Only the x position moves when the panel slides out, and it ends exactly on the hidden
    // place.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 350);
}

// A refused spend returns false and leaves the balance as it was: 31 is more than the 30 held, and
// a negative amount would otherwise add coins. Spending exactly the whole balance is allowed and
// leaves 0.
TEST_F(CurrencyTest, SpendingNeverGoesBelowZeroAndSaysWhetherItSpent) {
    PlayerPrefs::SetInt("kCurCoins", 30);
    UICurrencyNode2* node = MakeNode2(UICurrencyNode2::Visual::Counter);
    EXPECT_FALSE(node->SpendCurrency(31));
    EXPECT_FALSE(node->SpendCurrency(-5));
    EXPECT_EQ(node->GetCurrency(), 30);
    EXPECT_TRUE(node->SpendCurrency(30));
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 0);
    // Gives the label time to reach the new balance, which is already stored when SpendCurrency
    // returns.
    Run(1.2f);
    EXPECT_EQ(node->currencyCountText->text, "0");
    EXPECT_FALSE(node->SpendCurrency(1));
}

// A balance that is missing, of the wrong type or negative is read as 0. Reading reports the
// damage but does not repair it, so the stored value stays as it is until the next change.
TEST_F(CurrencyTest, DamagedOrMissingBalanceReadsZeroWithAWarningAndLosesNothingElse) {
    // An unrelated key that must come through each kind of damage untouched.
    PlayerPrefs::SetInt("LevelN_intPrefs", 6);
    struct Case {
        const char* what;
        void (*store)();
    };
    const Case cases[] = {
        {"missing", [] { PlayerPrefs::DeleteKey("kCurCoins"); }},
        {"text", [] { PlayerPrefs::SetString("kCurCoins", "12abc"); }},
        {"float", [] { PlayerPrefs::SetFloat("kCurCoins", 3.5f); }},
        {"negative", [] { PlayerPrefs::SetInt("kCurCoins", -40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a sound 1 that is read back, so the zero that follows comes from
        // this case's damage and not from the one before.
        PlayerPrefs::SetInt("kCurCoins", 1);
        EXPECT_EQ(game::CurrencyStore::Read("kCurCoins"), 1);
        c.store();
        // Cleared after the damage is stored, so the count covers just the two reads below.
        warnings.clear();
        EXPECT_EQ(game::CurrencyStore::Read("kCurCoins"), 0);
        EXPECT_EQ(game::CurrencyStore::Read("kCurCoins"), 0);
        // An ASSERT, because the next line reads the first warning and an empty list would have
        // none.
        ASSERT_EQ(warnings.size(), 1u) << "one warning, not one per read";
        EXPECT_NE(warnings[0].find("kCurCoins"), std::string::npos);
        EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs"), 6);
    }
    // The damaged value stays until a change writes a sound one.
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins", 0), -40);
    UICurrencyNode2* node = MakeNode2(UICurrencyNode2::Visual::Counter);
    EXPECT_EQ(node->currencyCountText->text, "0");
    // The sum starts from the 0 that was read, not from the stored -40: the result is 5 and not
    // -35.
    node->AddCurrencyInstant(5);
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 5);
}

// This counter and its adder know each other only through events. The reward event starts the
// adder, the adder announces the amount, and the counter stores it at once but counts its label up
// after 1.5 s. The last part disables the counter to show that storing is its work and not the
// adder's.
TEST_F(CurrencyTest, EventCounterStoresAtOnceCountsLaterAndPopsOnEachCoin) {
    PlayerPrefs::SetInt("kCurCoins", 10);
    RectTransform* panel = RectTransform::Create("Coins", canvas);
    RectTransform* icon = RectTransform::Create("Icon", panel);
    icon->gameObject()->AddComponent<Image>();
    RectTransform* label = RectTransform::Create("Label", panel);
    // Inactive while the fields are set, so that the node wakes with its label and icon in place.
    panel->gameObject()->SetActive(false);
    auto* node = panel->gameObject()->AddComponent<UICurrencyNode>();
    node->rt = panel;
    node->iconImg = icon->gameObject()->GetComponent<Image>();
    node->currencyCountText = label->gameObject()->AddComponent<Text>();
    panel->gameObject()->SetActive(true);
    auto* adder =
        RectTransform::Create("Adder", canvas)->gameObject()->AddComponent<UICurrencyAdder>();
    adder->gameCurrency = flyingCoin;
    adder->currencyTR = panel;
    int changed = 0;
    // The event is static and the lambda refers to a local variable, so the listener has to be
    // removed before this test returns.
    auto id = UICurrencyNode::UICurrencyChanged.AddListener([&] { ++changed; });
    Engine::Step();
    EXPECT_EQ(node->currencyCountText->text, "10");
    Run(0.7f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -120) << "slid in on enable";

    // Each coin whose path completes raises UICurrencyFlew once; the counter, listening first,
    // has popped its icon by then.
    struct Landing {
        double at;
        float iconScale;
    };
    std::vector<Landing> landings;
    // Added after the panel woke, so it runs behind the counter's own listener and can read the
    // scale the counter has just set.
    auto flew = UICurrencyAdder::UICurrencyFlew.AddListener([&] {
        landings.push_back({Time::time, icon->localScale().x});
    });

    // The reward event reaches the adder, which announces the amount to the counter.
    const double sentAt = Time::time;
    // The test never calls the adder here; the amount and the start position travel with the
    // event.
    game::RewardCurrencyBtn::AddRewardCurrency.Invoke(3, Vector3(540, 400, 0));
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 13);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ActiveFlyers(adder), 1);
    for (float t = 0; t < 1.45f; t += 1.0f / 60) {
        Engine::Step();
        EXPECT_EQ(node->currencyCountText->text, "10") << "the count waits 1.5 s";
    }
    EXPECT_TRUE(landings.empty()) << "no coin lands within 1.45 s";
    // Reaches about 2.65 s, beyond the third landing at about 1.7 s and the end of the label's
    // count.
    Run(1.2f);
    EXPECT_EQ(node->currencyCountText->text, "13");
    EXPECT_EQ(landings.size(), 3u) << "one UICurrencyFlew per coin";
    // The allowance grows with the index because each launch waits for the one before: for the
    // third coin it is 3.5 / 60, about 0.058 s around 1.7 s.
    for (size_t i = 0; i < landings.size(); ++i) {
        SCOPED_TRACE(i);
        // Launched 0.1 s apart, each flies 1.5 s; each wait may end a frame late.
        EXPECT_NEAR(landings[i].at - sentAt, 1.5 + 0.1 * i, (1.5 + i) / 60);
        EXPECT_FLOAT_EQ(landings[i].iconScale, 1.2f) << "the counter pops its icon";
    }
    EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f) << "and lets it settle";
    EXPECT_EQ(ActiveFlyers(adder), 0) << "landed coins are put away";
    // Spends the whole 13, which also leaves a known 0 for the check on the disabled counter.
    EXPECT_TRUE(node->SpendCurrency(13));
    EXPECT_FALSE(node->SpendCurrency(1));
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 0);
    UICurrencyNode::UICurrencyChanged.RemoveListener(id);

    // Disabled, the counter no longer hears the adder: the coins fly and land, nothing is
    // stored and the icon stays still.
    node->SetEnabled(false);
    // Drops the three earlier landings so that the count below covers only the new flight.
    landings.clear();
    adder->AddCurrency(2, {540, 400, 0}, 1);
    // The second coin lands at about 0.1 + 1.5 = 1.6 s, so both are down after 2 s.
    Run(2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 0);
    EXPECT_EQ(landings.size(), 2u);
    for (const Landing& l : landings) EXPECT_FLOAT_EQ(l.iconScale, 1.0f);
    // The listener refers to local variables and the event outlives them, so it is removed here.
    UICurrencyAdder::UICurrencyFlew.RemoveListener(flew);
}

}  // namespace
