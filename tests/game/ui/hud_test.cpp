// The in-game HUD: the level caption, the kills counter and its check mark, the first-level hint,
// coins added at once, and the praise slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/ui_currency_node2.h"
#include "game/flow/game_controller.h"
#include "game/player/character.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_happy_text.h"
#include "game/ui/ui_particle_burst.h"
#include "game/support/phone_canvas_fixture.h"

namespace {

using namespace engine;
using game::UIGameMenu;
using game::UIHappyText;

// Builds the HUD in code on the phone canvas, drives it by direct calls on the menu and the praise
// component, and steps the engine frame by frame to read positions, scales, alphas and texts in
// between. The base SetUp has to run first, since the builders parent their objects to its canvas,
// and the camera made here is handed to the praise component. The HUD, praise holder and coin
// panel are each wired while inactive and then switched on, so they become active with their links
// in place.
class HudTest : public game_test::PhoneCanvasTest {
protected:
    void SetUp() override {
        PhoneCanvasTest::SetUp();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0, 5, -10});
        cam = camGo->AddComponent<Camera>();
    }
    Text* MakeText(Transform* parent, const char* name, Vector2 at) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta({600, 120});
        return rt->gameObject()->AddComponent<Text>();
    }
    UIHappyText* MakeHappyText(int slots) {
        RectTransform* holder = RectTransform::Create("Happy", canvas);
        holder->SetAnchors({0, 0}, {1, 1});
        holder->SetSizeDelta({0, 0});
        holder->gameObject()->SetActive(false);
        auto* h = holder->gameObject()->AddComponent<UIHappyText>();
        h->cam = cam;
        h->canvasRect = canvas;
        for (int i = 0; i < slots; ++i) {
            // Slots stack upwards from y = 200, so two slots rest at 200 and 350; the praise test
            // measures the first one's rise and return against that 200.
            Text* t = MakeText(holder, "Slot", {0, 200.0f + 150 * i});
            t->gameObject()->AddComponent<game::UIParticleBurst>()->count = 6;
            // Slots start disabled because an enabled text is what the praise test counts as a
            // slot in use.
            t->SetEnabled(false);
            h->texts.push_back(t);
        }
        holder->gameObject()->SetActive(true);
        return h;
    }
    // The HUD as a level scene holds it; level is the stored level index.
    UIGameMenu* MakeHud(int level) {
        // The menu keeps a pointer to this variable, so it is a fixture member that lasts as long
        // as the test and not a local of the builder. The value is zero-based: 4 gives the caption
        // "LEVEL 5".
        levelVar.name = "LevelN";
        levelVar.SetValue(level);
        RectTransform* hud = RectTransform::Create("HUD", canvas);
        hud->SetAnchors({0, 0}, {1, 1});
        hud->SetSizeDelta({0, 0});
        hud->gameObject()->SetActive(false);
        auto* menu = hud->gameObject()->AddComponent<UIGameMenu>();
        auto* group = hud->gameObject()->AddComponent<CanvasGroup>();
        // Starting from 0 lets a test see that Appear() brings the group up to 1.
        group->alpha = 0;
        menu->canvasGroup = group;
        menu->levelN.useMode = kitbag::VariableReference::UseMode::useVariable;
        menu->levelN.variable = &levelVar;
        menu->levelLabel = MakeText(hud, "Level", {0, 800});
        menu->holdLabel = MakeText(hud, "Hold", {0, -500});
        menu->killsAmount = MakeText(hud, "Kills", {-300, 650});
        RectTransform* check = RectTransform::Create("Check", hud);
        menu->killsCheck = check->gameObject()->AddComponent<Image>();
        check->gameObject()->SetActive(false);
        RectTransform* hand = RectTransform::Create("Hand", hud);
        hand->SetAnchoredPosition({0, -650});
        menu->hand = hand->gameObject()->AddComponent<Image>();
        // Alpha 0.8 here and fadeAmpl 0.2 below set the ends of the label's pulse, 0.8 - 0.2 = 0.6
        // and 0.8 + 0.2 = 1.0, which the hint test looks for. Change them together with that test.
        menu->holdColorDark = Color(0.1f, 0.1f, 0.2f, 0.8f);
        menu->fadeAmpl = 0.2f;
        menu->fadeFreq = 3;
        // The praise holder hangs from the canvas, not from the HUD object, so it is switched on
        // separately while the HUD is still inactive.
        menu->happyText = MakeHappyText(2);
        hud->gameObject()->SetActive(true);
        return menu;
    }
    // A controller whose player is a character on an object of its own.
    game::Character* MakePlayer() {
        GameObject* go = GameObject::Create("Character");
        auto* character = go->AddComponent<game::Character>();
        GameObject::Create("GameController")->AddComponent<game::GameController>()->player =
            character;
        return character;
    }
    // Takes a duration and counts frames of 1/60 s, whatever Time::timeScale is. The small slack
    // keeps rounding in the summed t from adding a frame: 0.3 s is 18 steps, not 19. A duration
    // between frames rounds up, so 0.32 s is 20 steps.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) Engine::Step();
    }

    Camera* cam = nullptr;
    kitbag::IntegerVariable levelVar;
};

TEST_F(HudTest, CaptionNamesTheLevelAndLaterLevelsHideTheHint) {
    UIGameMenu* menu = MakeHud(4);
    EXPECT_EQ(menu->levelLabel->text, "LEVEL 5");
    menu->Appear();
    Run(0.35f);
    EXPECT_FLOAT_EQ(menu->canvasGroup->alpha, 1.0f);
    // Index 4 is not the first level, so both parts of the hint are off even though the HUD itself
    // is fully shown.
    EXPECT_FALSE(menu->holdLabel->gameObject()->activeSelf());
    EXPECT_FALSE(menu->hand->gameObject()->activeSelf());
    menu->Disappear();
    Run(0.35f);
    EXPECT_FLOAT_EQ(menu->canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(menu->gameObject()->activeSelf()) << "it only fades";
}

TEST_F(HudTest, KillsCountDownWithAPopAndTheCheckShowsOnlyAfterTheLastPop) {
    UIGameMenu* menu = MakeHud(2);
    menu->Appear();
    menu->SetKillAmount(3);
    EXPECT_EQ(menu->killsAmount->text, "3");
    Transform* kills = menu->killsAmount->transform();
    // Each pass covers one whole pop: 1.3 at the call, between 1.3 and 1 after 18 frames, and back
    // at 1 after 38, about 0.63 s. The next kill therefore starts from a settled scale, and the
    // check mark can appear only in the pass for 0.
    for (int left : {2, 1, 0}) {
        SCOPED_TRACE(left);
        menu->Kill(left);
        EXPECT_EQ(menu->killsAmount->text, std::to_string(left));
        EXPECT_FLOAT_EQ(kills->localScale().x, 1.3f);
        Run(0.3f);
        EXPECT_GT(kills->localScale().x, 1.0f);
        EXPECT_LT(kills->localScale().x, 1.3f);
        EXPECT_FALSE(menu->killsCheck->gameObject()->activeSelf()) << "not before the pop ends";
        Run(0.32f);
        EXPECT_FLOAT_EQ(kills->localScale().x, 1.0f);
        EXPECT_EQ(menu->killsCheck->gameObject()->activeSelf(), left == 0);
    }
    Image* check = menu->killsCheck.Get();
    // Read straight after the last pass, when the check mark has been up for only a few frames;
    // more steps before this would let the fade and pop move past these bounds.
    EXPECT_LT(check->color.a, 0.5f) << "fades in";
    EXPECT_GT(check->transform()->localScale().x, 1.15f) << "and pops from 1.4";
    Run(0.55f);
    EXPECT_FLOAT_EQ(check->color.a, 1.0f);
    EXPECT_FLOAT_EQ(check->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(menu->killsAmount->color.a, 0.0f);
}

TEST_F(HudTest, HintFadesWhileHeldAndTheHandRestartsItsSwingOnRelease) {
    game::Character* player = MakePlayer();
    UIGameMenu* menu = MakeHud(0);
    menu->Appear();
    Run(0.5f);
    EXPECT_FLOAT_EQ(menu->alpha, 1.0f);
    EXPECT_TRUE(menu->holdLabel->gameObject()->activeSelf());
    // A copy, so later comparisons still hold the first resting place even if Appear() were to
    // change the menu's field.
    const Vector2 rest = menu->anchPos0;
    EXPECT_GT(menu->hand->rectTransform()->anchoredPosition().x, rest.x) << "swings right first";

    // Held: gone within about 0.22 s.
    float held = 0;
    // The flag is set before every step because it is not the test's alone: further down it turns
    // true without being set here. The limit of 1 s ends the loop if the hint never fades, and the
    // check on the time then fails.
    while (menu->alpha > 0 && held < 1) {
        menu->hideTutor = true;
        Engine::Step();
        held += 1.0f / 60;
    }
    EXPECT_NEAR(held, 0.22f, 0.03f);
    EXPECT_FLOAT_EQ(menu->hand->color.a, 0.0f);
    EXPECT_FLOAT_EQ(menu->holdLabel->color.a, 0.0f);
    // Lifted: the phase restarts, so the hand is back at its resting place.
    menu->hideTutor = false;
    // One step is enough to restart the swing, and it leaves the timer at exactly 0, so the hand
    // is read before it moves off again.
    Engine::Step();
    EXPECT_EQ(menu->hodlTimer, 0.0f);
    EXPECT_NEAR(menu->hand->rectTransform()->anchoredPosition().x, rest.x, 1e-3);
    Run(0.3f);
    EXPECT_FLOAT_EQ(menu->alpha, 1.0f);
    // The text pulses about the dark colour's alpha.
    float lo = 1, hi = 0;
    // 150 frames are 2.5 s, enough for the pulse to reach both ends; the lowest and highest alpha
    // are collected since no single frame is sure to hit either.
    for (int i = 0; i < 150; ++i) {
        Engine::Step();
        lo = std::min(lo, menu->holdLabel->color.a);
        hi = std::max(hi, menu->holdLabel->color.a);
    }
    EXPECT_NEAR(lo, 0.6f, 0.02f);
    EXPECT_NEAR(hi, 1.0f, 0.02f);

    // Shown again mid-swing (the menu comes back): the hand keeps its resting place.
    Run(0.3f);
    // Guards the next check: if the hand happened to be at rest, a menu that wrongly took the
    // current position as the resting place would still pass.
    ASSERT_NE(menu->hand->rectTransform()->anchoredPosition().x, rest.x);
    menu->Appear();
    EXPECT_EQ(menu->anchPos0.x, rest.x);

    // A dead character keeps the hint hidden whatever the finger does.
    player->SetEnabled(false);
    // The test no longer touches hideTutor after this point, so the true value below comes from
    // the game reacting to the disabled character.
    Run(0.5f);
    EXPECT_TRUE(menu->hideTutor);
    EXPECT_FLOAT_EQ(menu->alpha, 0.0f);
}

TEST_F(HudTest, AddGoldStoresAtOnceAndPopsTheCoinIcon) {
    // Stored before the coin panel is built and switched on, so the sum starts from a known 10 and
    // 10 + 5 gives the 15 expected below.
    PlayerPrefs::SetInt("kCurCoins", 10);
    UIGameMenu* menu = MakeHud(1);
    RectTransform* panel = RectTransform::Create("Coins", canvas);
    RectTransform* icon = RectTransform::Create("Icon", panel);
    RectTransform* label = RectTransform::Create("Label", panel);
    panel->gameObject()->SetActive(false);
    auto* node = panel->gameObject()->AddComponent<game::UICurrencyNode2>();
    node->destination = panel;
    node->iconImg = icon->gameObject()->AddComponent<Image>();
    node->currencyCountText = label->gameObject()->AddComponent<Text>();
    node->prefName = "kCurCoins";
    panel->gameObject()->SetActive(true);
    menu->currencyNode = node;
    menu->AddGold(5);
    // No step has run since AddGold(), so the store, the label and the icon's 1.2 scale must all
    // change within the call; the 9 frames that follow bring only the scale back.
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 15);
    EXPECT_EQ(node->currencyCountText->text, "15");
    EXPECT_FLOAT_EQ(icon->localScale().x, 1.2f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f);
}

TEST_F(HudTest, PraiseUsesFreeSlotsOnlyAndShowsWordsFromTheList) {
    UIGameMenu* menu = MakeHud(1);
    UIHappyText* happy = menu->happyText.Get();
    const std::set<std::string> words(happy->happyWords.begin(), happy->happyWords.end());
    // The set drops repeats, so this asks for 14 different words, not just 14 entries.
    EXPECT_EQ(words.size(), 14u);
    EXPECT_TRUE(words.count("GODLIKE!") && words.count("AWESOME!") && words.count("SUCH WOW!"));

    // Right at the start of the run: the slots are free at once.
    menu->Perfect();
    Engine::Step();
    menu->Perfect();
    menu->Perfect();
    int shown = 0;
    for (const auto& t : happy->texts) {
        if (!t->enabled()) continue;
        ++shown;
        EXPECT_TRUE(words.count(t->text)) << t->text;
    }
    EXPECT_EQ(shown, 2) << "the third request finds both slots busy";

    // Pop, rise and fade of the first slot; it rests where it started.
    Text* first = happy->texts[0].Get();
    RectTransform* rt = first->rectTransform();
    // With the step taken after the first request, the stops fall at about 0.52, 1.07, 1.57 and
    // 2.17 s, just past the moments named in the checks. The first slot started at y = 200, so the
    // bound 200 + 200 asks for a rise of more than 200 by the first stop.
    Run(0.5f);
    EXPECT_GT(rt->anchoredPosition().y, 200 + 200) << "rising";
    Run(0.55f);
    EXPECT_LT(first->color.a, 1.0f) << "fading after 1 s";
    Run(0.5f);
    EXPECT_FALSE(first->enabled()) << "gone after 1.5 s";
    Run(0.6f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 200) << "back at its place after 2 s";

    // Busy for 2 s of real time, even with the game slowed down.
    Time::timeScale = 0.25f;
    happy->PlaceText(false, "NICE");
    EXPECT_EQ(first->text, "NICE");
    happy->PlaceText(false, "TWO");
    happy->PlaceText(false, "THREE");
    // The first two calls fill both slots, so the third is dropped and must not overwrite a text
    // still on show.
    EXPECT_NE(happy->texts[1]->text, "THREE");
    // These 123 frames are 2.05 s of real time but only about 0.51 s of game time at a scale of
    // 0.25, so a wait counted in game time would still hold the slot busy.
    Run(2.05f);
    happy->PlaceText(false, "AGAIN");
    EXPECT_EQ(first->text, "AGAIN");
    // The scale is static and would carry over into later tests. The checks above are EXPECTs,
    // which don't leave the test on failure, so this is still reached.
    Time::timeScale = 1;
}

TEST_F(HudTest, WorldAnchoredPraiseStandsOverThePointAndBursts) {
    UIGameMenu* menu = MakeHud(1);
    UIHappyText* happy = menu->happyText.Get();
    const Vector3 world(1, 0, 4);
    // The text is expected 0.2 above the point in world units. Viewport coordinates run from 0 to
    // 1 across the screen, while the anchored position is measured from the canvas centre, so x =
    // 0.5 maps to 0.5 * 1080 - 540 = 0.
    const Vector3 v = cam->WorldToViewportPoint(world + Vector3(0, 0.2f, 0));
    happy->PlaceText(world, true, "");
    Text* t = happy->texts[0].Get();
    EXPECT_NEAR(t->rectTransform()->anchoredPosition().x, v.x * 1080 - 540, 0.01);
    EXPECT_NEAR(t->rectTransform()->anchoredPosition().y, v.y * 1920 - 960, 0.01);
    auto* burst = t->GetComponent<game::UIParticleBurst>();
    EXPECT_TRUE(burst->isPlaying());
    Run(2.1f);
    EXPECT_FALSE(burst->isPlaying());
    // After 2.1 s the text still stands more than 340 above where it was placed, whereas a text
    // placed without a world point is back at its slot by then.
    EXPECT_GT(t->rectTransform()->anchoredPosition().y, v.y * 1920 - 960 + 340)
        << "the world-anchored form is not put back";
}

}  // namespace
