// Coins that fly to the character, the money label that sums a burst, and the first level's
// guide arrows, on a real world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/enemies/coin_drop.h"
#include "game/enemies/money_feedback.h"
#include "game/enemies/move_arrow.h"
#include "guard_world.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using guard_test::GuardWorld;

// Runs coins, the money label and the guide arrows frame by frame and compares what they show with
// times worked out by hand. Coins come out of a guard turned into a ragdoll, home on the character
// and add their value to its label, which sums a burst, fades and resets. The guide tests place
// the character near or far from a marked spot, set its state and read the phase, rings and
// phrases. Fields of a new guard are set before the first step, because its Start runs then. FRAME
// matches the frame step GuardWorld sets, so adding it once per step gives simulated seconds.
constexpr float FRAME = 1.0f / 60.0f;

class FeedbackTest : public GuardWorld {
protected:
    // A money label on the character: a coin icon and a text under one parent.
    game::MoneyFeedback* Label(game::Character* c) {
        GameObject* label = GameObject::Create("Money");
        label->transform()->SetParent(c->transform(), false);
        label->transform()->SetLocalPosition({0, 2.3f, 0});
        auto* feedback = label->AddComponent<game::MoneyFeedback>();
        // The fade test relies on this height: halfway through the fade the label has risen by
        // half of it, 0.3.
        feedback->upHeight = 0.6f;
        GameObject* icon = GameObject::Create("Icon");
        icon->transform()->SetParent(label->transform(), false);
        feedback->coinIcon = icon->AddComponent<engine::SpriteRenderer>();
        GameObject* text = GameObject::Create("Text");
        text->transform()->SetParent(label->transform(), false);
        feedback->text = text->AddComponent<engine::TextMesh>();
        return feedback;
    }
};

TEST_F(FeedbackTest, DroppedCoinsFlyToTheCharacterAndArriveOnceEach) {
    game::Enemy* e = Guard({0, 0, 6}, 0);
    e->coinsAmound = 4;
    e->lookTime = 1000;
    game::Character* c = Player({0, 0, 0});
    game::MoneyFeedback* feedback = Label(c);
    Steps(2);
    e->EnableRagdoll({0, 1, 3}, false);
    auto coins = engine::FindObjectsOfType<game::CoinDrop>();
    ASSERT_EQ(coins.size(), 4u);
    // Refs turn false once their object is destroyed, so they can still be tested after the loop,
    // when the raw pointers in `coins` would dangle.
    std::vector<engine::Ref<game::CoinDrop>> refs(coins.begin(), coins.end());
    for (auto* coin : coins) EXPECT_GT(coin->GetComponent<engine::Rigidbody>()->velocity().y, 0);
    float t = 0;
    // The 6 s limit ends the loop if a coin never arrives; the check that follows then fails
    // instead of the test hanging.
    while (!engine::FindObjectsOfType<game::CoinDrop>().empty() && t < 6) {
        engine::Engine::Step();
        t += FRAME;
    }
    EXPECT_TRUE(engine::FindObjectsOfType<game::CoinDrop>().empty()) << "all coins arrived";
    EXPECT_GT(t, 0.45f) << "not before their free flight";
    for (const auto& r : refs) EXPECT_FALSE(r) << "a collected coin is destroyed";
    EXPECT_EQ(feedback->collectedAmount, 4) << "each coin adds its value once";
    EXPECT_EQ(feedback->text->text, "+4");
}

TEST_F(FeedbackTest, AMoneyBurstSumsAndFadesBetweenHalfASecondAndASecondAfterTheLastCoin) {
    game::Character* c = Player({0, 0, 0});
    game::MoneyFeedback* f = Label(c);
    Steps(1);
    EXPECT_EQ(f->text->color.a, 0) << "nothing shows before a coin";
    const float y0 = f->transform()->localPosition().y;
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        // Calls come 0.2 s apart, sooner than the fade starts, so each one extends the same burst
        // and the sum goes on growing.
        f->Flew(1);
        shown.push_back(f->text->text);
        Steps(12);  // 0.2 s
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+1", "+2", "+3"}));
    // 0.2 s after the last coin: full; 0.75 s: half faded and risen; past 1 s: gone and reset.
    EXPECT_FLOAT_EQ(f->text->color.a, 1);
    EXPECT_FLOAT_EQ(f->coinIcon->color.a, 1);
    // 12 + 33 = 45 frames since the last coin, or 0.75 s: the middle of a fade that runs from 0.5
    // s to 1 s, hence alpha 0.5.
    Steps(33);
    EXPECT_NEAR(f->text->color.a, 0.5f, 0.05f);
    EXPECT_NEAR(f->transform()->localPosition().y, y0 + 0.3f, 0.05f);
    // 63 frames in all, 1.05 s, just past the end of the fade, where the sum must be back at zero.
    Steps(18);
    EXPECT_EQ(f->text->color.a, 0);
    EXPECT_EQ(f->collectedAmount, 0);
    f->Flew(2);
    EXPECT_EQ(f->text->text, "+2") << "a new burst starts from zero";
    // The label must also drop back to its starting height, or each burst would begin where the
    // last one ended.
    EXPECT_NEAR(f->transform()->localPosition().y, y0, 1e-5f);
}

TEST_F(FeedbackTest, AFarCoinKeepsHomingWithoutATimeOut) {
    game::Character* c = Player({0, 0, 0});
    engine::GameObject* prefab = engine::Assets::LoadPrefab("prefabs/coin.json");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* go = engine::Instantiate(prefab, {0, 1, 8}, engine::Quaternion::identity);
    auto* coin = go->GetComponent<game::CoinDrop>();
    coin->pickRange = 0;  // never close enough
    // 5 s of flight from 8 units away. With a pick range of 0 the coin cannot be collected, so it
    // has to hover at its target, 0.6 above the character's position.
    Steps(300);
    ASSERT_TRUE(engine::Exists(coin));
    EXPECT_LT(Vector3::Distance(coin->transform()->position(),
                                c->transform()->position() + Vector3(0, 0.6f, 0)),
              0.5f);
    EXPECT_FALSE(coin->GetComponent<engine::Collider>()->enabled()) << "it passes through all";
}

// Builds a complete guide by hand: a spot at x 3 with two rings, an arrow and one phrase per
// phase, plus the markers for a guard at z 12. The character starts about 10.4 from the spot, so
// phase 0 holds until a test moves it.
class MoveArrowTest : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        enemy = Guard({0, 0, 12}, 0);
        enemy->lookTime = 1000;
        player = Player({0, 0, -10});
        GameObject* spot = GameObject::Create("Guide");
        spot->transform()->SetPosition({3, 0, 0});
        arrow = spot->AddComponent<game::MoveArrow>();
        arrow->moveCirclePeriod = 2;
        arrow->moveCircleAlpha0 = 0.8f;
        arrow->moveCircleSc0 = 1;
        arrow->moveCircleSc1 = 3;
        arrow->arrowFreq = 4;
        arrow->arrowAmpl = 0.2f;
        arrow->enemy = enemy;
        auto child = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(spot->transform(), false);
            return go;
        };
        arrow->moveCircle1 = child("ring1")->AddComponent<engine::SpriteRenderer>();
        arrow->moveCircle2 = child("ring2")->AddComponent<engine::SpriteRenderer>();
        arrow->moveArrowMesh = child("arrow")->AddComponent<engine::SpriteRenderer>();
        // Indexed by phase: entry 0 shows during phase 0 and entry 1 during phase 1.
        arrow->phasePhrase = {child("hide here"), child("attack")};
        arrow->enemyCircle = child("enemy ring");
        arrow->enemyArrow = child("enemy arrow holder");
        GameObject* mesh = GameObject::Create("enemy arrow");
        mesh->transform()->SetParent(arrow->enemyArrow->transform(), false);
        arrow->enemyArrowMesh = mesh->AddComponent<engine::SpriteRenderer>();
    }
    game::Enemy* enemy = nullptr;
    game::Character* player = nullptr;
    game::MoveArrow* arrow = nullptr;
};

TEST_F(MoveArrowTest, TheRingsGrowInTheFirstHalfOfEachPeriodTheSecondOneLater) {
    Steps(1);
    ASSERT_EQ(arrow->phase, 0);
    // Sample ring 1 through one period: visible and growing in the first half, gone after.
    for (int i = 0; i < 120; ++i) {
        engine::Engine::Step();
        const float t = engine::Time::timeSinceLevelLoad;
        const float inPeriod = std::fmod(t, 2.0f);
        const float a1 = arrow->moveCircle1->color.a;
        const float s1 = arrow->moveCircle1->transform()->localScale().x;
        // The checks leave out 0.95 to 1.05, where the ring switches off. Half a second into a
        // period, for example, alpha is 0.8 * 0.5 = 0.4 and scale is 1 + 2 * 0.5 = 2.
        if (inPeriod < 0.95f) {
            EXPECT_NEAR(a1, 0.8f * (1 - inPeriod), 1e-3f) << t;
            EXPECT_NEAR(s1, 1 + 2 * inPeriod, 1e-3f) << t;
        } else if (inPeriod > 1.05f) {
            EXPECT_EQ(a1, 0) << t;
        }
        // Ring 2 follows the same curve with its clock 0.6 s ahead, so its growth begins 1.4 s
        // after ring 1's. At t = 1.5 it is 0.1 s into its period, with alpha 0.72.
        const float inPeriod2 = std::fmod(t + 0.6f, 2.0f);
        if (inPeriod2 < 0.95f) {
            EXPECT_NEAR(arrow->moveCircle2->color.a, 0.8f * (1 - inPeriod2), 1e-3f) << t;
        }
    }
}

TEST_F(MoveArrowTest, TheGuideMovesOnOnlyWhenTheCharacterHidesAtTheSpotAndEndsWithTheGuard) {
    Steps(1);
    EXPECT_TRUE(arrow->phasePhrase[0]->activeSelf());
    EXPECT_FALSE(arrow->phasePhrase[1]->activeSelf());
    EXPECT_TRUE(arrow->moveCircle1->gameObject()->activeSelf());
    EXPECT_FALSE(arrow->enemyCircle->activeSelf());
    // Near but not hiding; hiding but far: still phase 0.
    player->transform()->SetPosition({3.5f, 0, 0});
    Steps(3);
    EXPECT_EQ(arrow->phase, 0);
    player->transform()->SetPosition({0, 0, -10});
    player->currentState = game::Character::MyState::Hiding;
    // Calling Update directly runs the arrow alone, so no other component can change the state set
    // by hand before the phase is read.
    arrow->Update();
    EXPECT_EQ(arrow->phase, 0);
    player->transform()->SetPosition({3.5f, 0, 0});
    arrow->Update();
    ASSERT_EQ(arrow->phase, 1);
    EXPECT_FALSE(arrow->phasePhrase[0]->activeSelf());
    EXPECT_TRUE(arrow->phasePhrase[1]->activeSelf());
    EXPECT_FALSE(arrow->moveCircle1->gameObject()->activeSelf());
    EXPECT_TRUE(arrow->enemyCircle->activeSelf());
    // Entering phase 1 also moves the guard's timer to 999.2 of its 1000, which leaves 0.8 before
    // it turns; otherwise the long lookTime would keep it still.
    EXPECT_NEAR(enemy->rotationTimer, enemy->lookTime - 0.8f, 0.05f) << "the guard turns soon";
    player->currentState = game::Character::MyState::Grounded;
    player->transform()->SetPosition({0, 0, -10});
    Steps(2);
    // The holder is a child of the spot and starts at z 0, so z 12 shows that it was moved to the
    // guard.
    EXPECT_NEAR(arrow->enemyArrow->transform()->position().z, 12, 1e-3f) << "marks the guard";
    enemy->EnableRagdoll(Vector3::zero, false);
    Steps(1);
    // Phase -1 means the guide is over: the phrase and the marker of phase 1 are both hidden.
    EXPECT_EQ(arrow->phase, -1);
    EXPECT_FALSE(arrow->phasePhrase[1]->activeSelf());
    EXPECT_FALSE(arrow->enemyCircle->activeSelf());
}

}  // namespace
