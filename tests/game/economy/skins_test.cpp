// The skin screen, its price button, the chest room and the dresser, on a small catalogue built
// in code: ownership and equip keys, the paid random unlock and its roulette, chest dealing and
// granting, and the looks the runner wears.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/chest_room.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_btn.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_node.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_settings.h"
#include "game/economy/skin_dresser.h"
#include "game/economy/skin_portrait.h"
#include "game/economy/skin_prefs.h"
#include "game/economy/ui_currency_node.h"
#include "game/economy/unlock_random_btn.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll.h"
#include "game/support/phone_canvas_fixture.h"

namespace {

using namespace engine;
using namespace game;

// Three groups of three pages; each page has `perPage` skins numbered on through the group.
std::unique_ptr<CustomizeSettings> Catalogue(int perPage) {
    // The screens are given a raw pointer to this catalogue, so the test that calls this keeps the
    // unique_ptr for as long as they use it.
    auto s = std::make_unique<CustomizeSettings>();
    s->name = "TestSkins";
    s->activeBtnSpr = {"active", {}};
    s->unactiveBtnSpr = {"owned", {}};
    s->lockedBtnSpr = {"locked", {}};
    s->labelSprites = {{"common", {}}, {"rare", {}}, {"legendary", {}}};
    for (const char* name : {"OUTFITS", "HATS", "PACKS"}) {
        CustomizeSkins g;
        g.name = name;
        // Restarts for each group but runs on across its pages, so a skin's prefsIndex is page *
        // perPage + j. With three per page, the second skin of the rare page is 1 * 3 + 1 = 4.
        int index = 0;
        for (auto type : {CustomizeSkinsTypes::COMMON, CustomizeSkinsTypes::RARE,
                          CustomizeSkinsTypes::LEGENDARY}) {
            CustomizeSkinsType page;
            page.type = type;
            for (int j = 0; j < perPage; ++j) {
                CustomizeSkin skin;
                skin.prefsIndex = index++;
                // The id is built from the index alone, so "pic1" names a picture in each of the
                // three groups.
                skin.spr = {"pic" + std::to_string(skin.prefsIndex), {}};
                page.skins.push_back(skin);
            }
            g.types.push_back(page);
        }
        s->customizeSkins.push_back(g);
    }
    return s;
}

// Holds the screen under test and records the group numbers that its events raise. Tests set up
// the store, call BuildScreen, then Open, and the objects made here belong to the canvas, not to
// the fixture.
class SkinsTest : public game_test::PhoneCanvasTest {
protected:
    void SetUp() override {
        PhoneCanvasTest::SetUp();
        // The event is static and the lambda captures this fixture, so TearDown has to remove the
        // listener; otherwise a raise in a later test would call into a destroyed object.
        listener =
            SkinDresser::EquippedChanged.AddListener([this](int g) { equipped.push_back(g); });
    }
    void TearDown() override {
        SkinDresser::EquippedChanged.RemoveListener(listener);
        PhoneCanvasTest::TearDown();
    }
    template <class T>
    static T* Add(RectTransform* rt) {
        return rt->gameObject()->AddComponent<T>();
    }
    static UIButton* Button(RectTransform* rt) {
        // The Image goes on the same object as the button, and callers fetch it back with
        // GetComponent to use it as the background.
        Add<Image>(rt);
        return Add<UIButton>(rt);
    }

    // The whole screen, inactive until Open: three tab bars, a pager of three pages of nine
    // buttons, the label, the price button and the touch blocker.
    CustomizeNode* BuildScreen(CustomizeSettings* s) {
        RectTransform* root = RectTransform::Create("Skin Screen", canvas);
        // Switched off before any component is added, so nothing starts up while the references
        // below are still being filled in.
        root->gameObject()->SetActive(false);
        RectTransform* main = RectTransform::Create("Main", root);
        node = Add<CustomizeNode>(root);
        node->settings = s;
        node->mainRT = main;
        node->mainBGImg = Add<Image>(RectTransform::Create("Backdrop", root));
        for (int k = 0; k < 3; ++k) {
            RectTransform* barRt = RectTransform::Create("Bar", main);
            auto* bar = Add<CustomizeMark>(barRt);
            // Bar k gets k + 1 tabs, one bar for each possible number of groups. The catalogue has
            // three groups, so the screen should show marks[2] and hide the others.
            for (int i = 0; i <= k; ++i) {
                RectTransform* tab = RectTransform::Create("Tab", barRt);
                bar->marksRT.push_back(tab);
                bar->marksText.push_back(Add<Text>(RectTransform::Create("Caption", tab)));
            }
            node->marks.push_back(bar);
        }
        RectTransform* labelRt = RectTransform::Create("Label", main);
        auto* label = Add<CustomizeLebel>(labelRt);
        label->labelImg = Add<Image>(labelRt);
        label->labelText = Add<Text>(RectTransform::Create("Caption", labelRt));
        node->label = label;
        RectTransform* view = RectTransform::Create("Pager", main);
        view->SetSizeDelta({1000, 590});
        RectTransform* content = RectTransform::Create("Content", view);
        // Anchors and pivot sit at the middle of the left edge, so the content extends to the
        // right from where the view begins.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        auto* scroll = Add<UIScroll>(view);
        scroll->content = content;
        scroll->vertical = false;
        node->scroll = scroll;
        for (int p = 0; p < 3; ++p) {
            RectTransform* pageRt = RectTransform::Create("Page", content);
            pageRt->SetSizeDelta({1000, 590});
            auto* page = Add<CustomizeScrollNode>(pageRt);
            // Nine buttons are made whatever the catalogue holds. A page with fewer skins leaves
            // some spare, and one with twelve has more skins than buttons.
            for (int j = 0; j < 9; ++j) {
                RectTransform* b = RectTransform::Create("Skin", pageRt);
                auto* btn = Add<CustomizeBtn>(b);
                btn->btn = Button(b);
                btn->bgImg = b->gameObject()->GetComponent<Image>();
                btn->iconImg = Add<Image>(RectTransform::Create("Picture", b));
                page->btns.push_back(btn);
            }
            // The same page goes into both lists, to the pager as a rect and to the screen as a
            // node. The two must keep the same order, or a page number would mean different pages
            // to them.
            scroll->nodes.push_back(pageRt);
            node->nodes.push_back(page);
        }
        RectTransform* blocker = RectTransform::Create("Blocker", root);
        // Starts hidden; the tests take its active state as the sign that a roulette is holding
        // off touches.
        blocker->gameObject()->SetActive(false);
        node->touchBlockerGO = blocker->gameObject();
        RectTransform* unlockRt = RectTransform::Create("Unlock", main);
        unlock = Add<UnlockRandomBtn>(unlockRt);
        unlock->btn = Button(unlockRt);
        unlock->btnBgImg = unlockRt->gameObject()->GetComponent<Image>();
        // Order matters: the first sprite is for a balance that is too small, the second for one
        // that covers the price.
        unlock->btnBgSprite = {{"cannot", {}}, {"can", {}}};
        unlock->unlockCostText = Add<Text>(RectTransform::Create("Cost", unlockRt));
        unlock->customizeNode = node;
        node->unlockRandomBtn = unlock;
        // Added to this node's own event, so a test that builds several screens still records one
        // entry per change.
        node->SkinChanged.AddListener([this](int g) { changed.push_back(g); });
        return node;
    }
    void Open() {
        node->gameObject()->SetActive(true);
        Engine::Step();
    }
    // Looks a button up by its place on the page, not by prefsIndex.
    CustomizeBtn* Btn(int page, int j) const { return node->nodes[page]->Btn(j); }
    static void Run(float seconds) {
        // Counts frames of 1/60 s. The small margin keeps rounding in the running sum from adding
        // a frame, so 0.5 s gives 30 steps.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) Engine::Step();
    }
    // Runs until the roulette ends; counts the pops (a button's scale jumping to 1.2).
    int RunRoulette(int page) {
        int pops = 0;
        // Buttons are taken to rest at scale 1, so the first jump is measured from there.
        std::vector<float> last(9, 1);
        // The first two frames run whatever IsRouletteRunning says, and the cap of 600 frames ends
        // the loop if the roulette never does.
        for (int f = 0; f < 60 * 10 && (f < 2 || node->IsRouletteRunning()); ++f) {
            Engine::Step();
            for (int j = 0; j < 9; ++j) {
                float s = Btn(page, j)->transform()->localScale().x;
                // Counts one pop per jump only because the scale rises within a single frame; a
                // rise spread over several frames would be counted several times. The 0.01 ignores
                // rounding noise.
                if (s > last[j] + 0.01f) ++pops;  // a pop jumps up; the way back only falls
                last[j] = s;
            }
        }
        return pops;
    }

    CustomizeNode* node = nullptr;
    UnlockRandomBtn* unlock = nullptr;
    // Filled by two events: changed by the screen's SkinChanged, equipped by the static
    // SkinDresser::EquippedChanged. Comparing whole vectors checks both the group and that it was
    // raised once.
    std::vector<int> changed, equipped;
    ListenerId listener;
};

TEST_F(SkinsTest, AFreshStoreOwnsTheDefaultSkinsAndShowsThemEquipped) {
    auto s = Catalogue(6);
    BuildScreen(s.get());
    Open();
    // The store had no such keys before; opening the screen wrote them for index 0 of each group.
    EXPECT_EQ(PlayerPrefs::GetInt("skin_0_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("skin_1_0"), 1) << "each group's default look is owned";
    EXPECT_EQ(PlayerPrefs::GetInt("skin_2_0"), 1);
    EXPECT_EQ(CustomizeNode::instance.Get(), node);
    EXPECT_EQ(Btn(0, 0)->bgImg->sprite.id, "active");
    EXPECT_TRUE(Btn(0, 0)->btn->interactable);
    EXPECT_EQ(Btn(0, 1)->bgImg->sprite.id, "locked");
    EXPECT_FALSE(Btn(0, 1)->btn->interactable);
    EXPECT_EQ(Btn(0, 1)->iconImg->sprite.id, "pic1");
    // Six skins fill places 0 to 5, so place 6 is the first spare button.
    EXPECT_FALSE(Btn(0, 6)->gameObject()->activeSelf()) << "buttons beyond the page's skins hide";
    EXPECT_EQ(node->label->labelText->text, "COMMON");
    EXPECT_EQ(node->label->labelImg->sprite.id, "common");
    EXPECT_TRUE(node->marks[2]->gameObject()->activeSelf());
    EXPECT_FALSE(node->marks[0]->gameObject()->activeSelf());
    EXPECT_EQ(node->marks[2]->marksText[1]->text, "HATS");
    // The tab of the current group is told apart by height alone, 140 against 116 at the same
    // width.
    EXPECT_EQ(node->marks[2]->marksRT[0]->sizeDelta(), Vector2(260, 140));
    EXPECT_EQ(node->marks[2]->marksRT[1]->sizeDelta(), Vector2(260, 116));
    EXPECT_TRUE(unlock->gameObject()->activeSelf()) << "something is locked on the page";

    node->PageChanged(1);
    EXPECT_EQ(node->label->labelText->text, "RARE");
}

TEST_F(SkinsTest, EquippingWritesTheKeyRaisesOnceAndPressingTheEquippedOneCloses) {
    PlayerPrefs::SetInt("skin_1_4", 1);  // rare page, second skin of group 1
    auto s = Catalogue(3);
    BuildScreen(s.get());
    Open();
    node->MarkPressed(1);
    EXPECT_EQ(node->currentMark, 1);
    node->PageChanged(1);
    // The event carries a place on the page, which the screen resolves with its current group and
    // page: group 1, page 1, place 1 gives 3 + 1 = 4.
    CustomizeScrollNode::CustomizeBtnPressed.Invoke(1);  // prefsIndex 4
    EXPECT_EQ(PlayerPrefs::GetInt("currentSkin_1"), 4);
    EXPECT_EQ(node->currentSkin[1], 4);
    EXPECT_EQ(changed, (std::vector<int>{1}));
    EXPECT_EQ(equipped, (std::vector<int>{1}));
    EXPECT_EQ(Btn(1, 1)->bgImg->sprite.id, "active");
    // The default skin is on page 0 while page 1 is showing, so the change has to refresh buttons
    // on other pages too.
    EXPECT_EQ(Btn(0, 0)->bgImg->sprite.id, "owned");
    EXPECT_EQ(node->GetCurrentSkin(1)->prefsIndex, 4);

    CustomizeScrollNode::CustomizeBtnPressed.Invoke(2);  // locked: nothing
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("currentSkin_1"), 4);

    CustomizeScrollNode::CustomizeBtnPressed.Invoke(1);  // the equipped one: close
    EXPECT_EQ(changed.size(), 1u);
    // Closing takes some time, so the screen is checked only after it has had 0.4 s to finish.
    Run(0.4f);
    EXPECT_FALSE(node->gameObject()->activeSelf());
}

TEST_F(SkinsTest, EquipKeepsMemoryAndStoreTogether) {
    auto s = Catalogue(3);
    BuildScreen(s.get());
    Open();
    // Unlock and Equip take a group and a prefsIndex, so they work here although the screen is
    // still on group 0 and its first page.
    node->Unlock(2, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("skin_2_5"), 1);
    node->Equip(2, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("currentSkin_2"), 5);
    EXPECT_EQ(node->currentSkin[2], 5);
    EXPECT_EQ(node->GetCurrentSkin(2)->prefsIndex, 5);
    // A single entry for the two calls: unlocking alone raises nothing, only equipping does.
    EXPECT_EQ(changed, (std::vector<int>{2}));
}

TEST_F(SkinsTest, RandomUnlockChargesOnceLandsInRangeAndEquipsTheNewSkin) {
    struct Case {
        int perPage, minPops, maxPops;
    };
    // Skin 0 is owned from the start, so four per page leaves indexes 1 to 3 to roll over, while
    // two per page leaves just index 1 and the roulette has no pops to make.
    for (Case c : {Case{4, 18, 21}, Case{2, 0, 0}}) {  // n = 3 locked, and n = 1
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(testing::Message() << "per page " << c.perPage << " seed " << seed);
            if (node) {
                // From the second round on, the last screen is still on the canvas. Destruction
                // takes effect during a step, so one is run before a new screen is built.
                Destroy(node->gameObject());
                Engine::Step();
            }
            // Wiped after the old screen is gone and before the new one opens, so each round
            // starts with no owned skins and the page cost count at zero.
            PlayerPrefs::DeleteAll();
            changed.clear();
            equipped.clear();
            PlayerPrefs::SetInt("kCurCoins", 120);
            auto s = Catalogue(c.perPage);
            BuildScreen(s.get());
            Open();
            // Seeded after Open, right before the unlock, so random numbers drawn while the screen
            // opens cannot shift the outcome.
            Random::InitState(seed);
            ASSERT_TRUE(node->UnlockRandom(50));
            EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 70) << "charged at once, with the key";
            EXPECT_EQ(PlayerPrefs::GetInt("page_cost_0"), 1);
            int owned = 0, chosen = -1;
            // Starts at 1 because index 0 is owned anyway, and stops at perPage because the unlock
            // draws only from the page showing, which is page 0.
            for (int p = 1; p < c.perPage; ++p)
                if (PlayerPrefs::GetInt("skin_0_" + std::to_string(p)) == 1) {
                    ++owned;
                    chosen = p;
                }
            EXPECT_EQ(owned, 1) << "exactly one skin unlocked before the roulette plays";
            if (c.maxPops > 0) {
                EXPECT_TRUE(node->touchBlockerGO->activeSelf());
                // The 70 coins left would still pay 50, so the refusal comes from the running
                // roulette and not from the balance.
                EXPECT_FALSE(node->UnlockRandom(50)) << "one roulette at a time";
            }
            int pops = RunRoulette(0);
            // For three locked skins the bounds are 18 to 21 pops; for one they are both zero.
            EXPECT_GE(node->lastPops, c.minPops);
            EXPECT_LE(node->lastPops, c.maxPops);
            // The landing on the chosen skin pops it once more.
            EXPECT_EQ(pops, node->lastPops + 1);
            EXPECT_FALSE(node->touchBlockerGO->activeSelf());
            // The chosen index was read from the store before the roulette played, so this proves
            // that the animation ends on the skin already paid for and does not pick another.
            EXPECT_EQ(PlayerPrefs::GetInt("currentSkin_0"), chosen);
            EXPECT_EQ(changed, (std::vector<int>{0}));
            EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 70) << "charged once";
        }
    }
}

TEST_F(SkinsTest, RandomUnlockRefusesAShortBalanceAndAPageWithNothingLocked) {
    auto s = Catalogue(3);
    BuildScreen(s.get());
    Open();
    // One coin short of the price, the nearest balance that must be refused.
    PlayerPrefs::SetInt("kCurCoins", 49);
    EXPECT_FALSE(node->UnlockRandom(50));
    // The same refusal by way of the price button; the checks below cover both attempts.
    unlock->UnlockPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 49);
    EXPECT_EQ(PlayerPrefs::GetInt("page_cost_0"), 0);
    EXPECT_FALSE(node->touchBlockerGO->activeSelf());

    PlayerPrefs::SetInt("kCurCoins", 500);
    // With three per page, indexes 1 and 2 are all that page 0 still had locked. The rare and
    // legendary pages stay locked, so the button hides by page and not by group.
    node->Unlock(0, 1);
    node->Unlock(0, 2);
    EXPECT_FALSE(unlock->gameObject()->activeSelf()) << "nothing left to unlock on the page";
    // The balance of 500 is ample, so only the lack of a locked skin can cause this refusal.
    EXPECT_FALSE(node->UnlockRandom(50));
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 500);
}

TEST_F(SkinsTest, RandomUnlockBeyondNineLockedSkinsStaysInRange) {
    auto s = Catalogue(12);
    BuildScreen(s.get());
    Open();
    PlayerPrefs::SetInt("kCurCoins", 50);
    Random::InitState(7);
    ASSERT_TRUE(node->UnlockRandom(50));
    // Eleven of the twelve skins are locked, so the choice must lie in 0 to 10, although the page
    // has only nine buttons to show them on.
    EXPECT_GE(node->lastChoice, 0);
    EXPECT_LT(node->lastChoice, 11);
    EXPECT_GE(node->lastPops, 0);
}

TEST_F(SkinsTest, LeavingMidRouletteKeepsWhatWasPaidFor) {
    PlayerPrefs::SetInt("kCurCoins", 50);
    auto s = Catalogue(4);
    BuildScreen(s.get());
    Open();
    ASSERT_TRUE(node->UnlockRandom(50));
    Run(0.5f);
    // Makes sure half a second really falls inside the roulette; if it had already ended, the
    // checks below would prove nothing about leaving early.
    ASSERT_TRUE(node->IsRouletteRunning());
    // No step follows: switching the screen off must by itself stop the roulette, lift the blocker
    // and equip the skin.
    node->gameObject()->SetActive(false);
    EXPECT_FALSE(node->IsRouletteRunning());
    EXPECT_FALSE(node->touchBlockerGO->activeSelf());
    int worn = PlayerPrefs::GetInt("currentSkin_0");
    // Index 0 is the default, so any other value means the new skin was put on.
    EXPECT_NE(worn, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("skin_0_" + std::to_string(worn)), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 0);
}

TEST_F(SkinsTest, ThePriceButtonFollowsTheBalance) {
    auto s = Catalogue(3);
    BuildScreen(s.get());
    // Set before Open so that the button's first look at the balance already finds it one coin
    // short.
    PlayerPrefs::SetInt("kCurCoins", 49);
    Open();
    EXPECT_EQ(unlock->btnBgImg->sprite.id, "cannot");
    EXPECT_FALSE(unlock->btn->interactable);
    EXPECT_EQ(unlock->unlockCostText->text, "50");

    PlayerPrefs::SetInt("kCurCoins", 50);
    // The event is static and handled inside Invoke, so the button changes without a step.
    UICurrencyNode::UICurrencyChanged.Invoke();
    EXPECT_EQ(unlock->btnBgImg->sprite.id, "can") << "at once on a balance change";
    EXPECT_TRUE(unlock->btn->interactable);

    PlayerPrefs::SetInt("kCurCoins", 10);  // spent elsewhere, no event
    // With no event raised, the button has to notice the new balance by itself as frames pass.
    for (int f = 0; f < 10; ++f) Engine::Step();
    EXPECT_EQ(unlock->btnBgImg->sprite.id, "cannot") << "within ten frames";
}

// ---- chest room ----

class ChestRoomTest : public SkinsTest {
protected:
    ChestRoom* BuildRoom(CustomizeSettings* s) {
        RectTransform* root = RectTransform::Create("Chest Room", canvas);
        // Inactive while it is wired up, because activation deals the chests and needs the
        // catalogue and all four buttons in place.
        root->gameObject()->SetActive(false);
        room = Add<ChestRoom>(root);
        room->settings = s;
        // Order matters: closed, coins, big coins, skin. The tests tell what a chest shows by
        // these ids.
        room->btnsSpr = {{"closed", {}}, {"coins", {}}, {"big", {}}, {"skin", {}}};
        for (int i = 0; i < 4; ++i) {
            RectTransform* c = RectTransform::Create("Chest", root);
            auto* chest = Add<ChestRoomBtn>(c);
            chest->btn = Button(c);
            chest->bgImg = c->gameObject()->GetComponent<Image>();
            chest->iconImg = Add<Image>(RectTransform::Create("Icon", c));
            RectTransform* coins = RectTransform::Create("Coins", c);
            // The amount is a child of this object, so switching it on or off shows or hides the
            // two together.
            chest->currencyNode = coins->gameObject();
            chest->currencyCountText = Add<Text>(RectTransform::Create("Amount", coins));
            chest->rays = RectTransform::Create("Rays", c)->gameObject();
            room->btns.push_back(chest);
        }
        RectTransform* keys = RectTransform::Create("Keys", root);
        room->keyNode = keys->gameObject();
        for (int i = 0; i < 3; ++i)
            room->keysImg.push_back(Add<Image>(RectTransform::Create("Key", keys)));
        room->rewardKeysBtn = Button(RectTransform::Create("More", root));
        room->noBtn = Button(RectTransform::Create("No", root));
        // The room gets a material of its own, through which the tests read the flash of the
        // background.
        room->bgMat = std::make_shared<Material>("Unlit/Color");
        return room;
    }
    int Specials() const {
        int n = 0;
        for (int t : room->chestsType) n += t >= ChestRoom::BIG_CHEST;
        return n;
    }
    ChestRoom* room = nullptr;
};

TEST_F(ChestRoomTest, EveryDealHasExactlyOneSpecialChestAndCoinChestsOf25Or30) {
    auto s = Catalogue(3);
    BuildRoom(s.get());
    std::set<int> skinChestAt;
    bool sawBig = false;
    // Each activation deals anew, and NoPressed closes the room so that the next round can
    // activate it again. Sixty fixed seeds make the run repeatable and give every position a
    // chance to hold the skin chest.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        room->gameObject()->SetActive(true);
        // Checked without a step, so the deal has to be complete when SetActive returns.
        EXPECT_EQ(Specials(), 1);
        for (int t : room->chestsType) {
            // For a coin chest the type is also the index into chestsAmmount, so special types are
            // left out before the lookup.
            if (t < ChestRoom::BIG_CHEST) {
                EXPECT_TRUE(room->chestsAmmount[t] == 25 || room->chestsAmmount[t] == 30);
            }
        }
        for (int i = 0; i < 4; ++i) {
            if (room->chestsType[i] == ChestRoom::SKIN_CHEST) skinChestAt.insert(i);
            sawBig = sawBig || room->chestsType[i] == ChestRoom::BIG_CHEST;
            EXPECT_EQ(room->chestState[i], 0);
            EXPECT_EQ(room->btns[i]->bgImg->sprite.id, "closed");
        }
        EXPECT_EQ(room->curKeys, 3);
        room->NoPressed();
        EXPECT_FALSE(room->gameObject()->activeSelf());
    }
    EXPECT_TRUE(sawBig);
    EXPECT_EQ(skinChestAt.size(), 4u) << "the skin chest can stand in for any chest";
}

TEST_F(ChestRoomTest, ThreeKeysOpenThreeChestsAndEachGrantsWhatItShowsOnce) {
    auto s = Catalogue(3);
    BuildRoom(s.get());
    PlayerPrefs::SetInt("kCurCoins", 10);
    PlayerPrefs::SetInt("skin_0_1", 1);  // owned: the skin chest holds the next locked one
    room->gameObject()->SetActive(true);
    // A known deal: 25, 30, the skin chest, 25.
    room->chestsType = {0, 4, ChestRoom::SKIN_CHEST, 1};
    // Only the layout was overwritten. The skin on offer was picked on activation and does not
    // depend on which chest holds it: indexes 0 and 1 are owned, so 2 is next.
    ASSERT_EQ(room->curSkinType, 0);
    ASSERT_EQ(room->curSkinIndex, 2) << "the first skin still locked (skin 0 is the default)";

    room->OpenChest(1);
    // Type 4 pays 30, so 10 becomes 40.
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 40);
    EXPECT_EQ(room->btns[1]->currencyCountText->text, "30");
    EXPECT_TRUE(room->btns[1]->currencyNode->activeSelf());
    EXPECT_EQ(room->btns[1]->bgImg->sprite.id, "coins");
    EXPECT_EQ(room->curKeys, 2);
    room->OpenChest(1);  // already open: no key spent, nothing granted again
    EXPECT_EQ(room->curKeys, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 40);

    room->OpenChest(2);
    EXPECT_EQ(PlayerPrefs::GetInt("skin_0_2"), 1);
    EXPECT_EQ(room->btns[2]->iconImg->sprite.id, "pic2");
    EXPECT_TRUE(room->btns[2]->iconImg->enabled());
    EXPECT_TRUE(room->btns[2]->rays->activeSelf());
    EXPECT_EQ(room->btns[2]->bgImg->sprite.id, "skin");
    // Read with no step in between, so the flash starts at its 0.2 within the call that opens the
    // skin chest.
    EXPECT_FLOAT_EQ(room->bgMat->GetFloat("_Flash"), 0.2f);

    room->OpenChest(0);
    // Type 0 pays 25, so 40 becomes 65.
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 65);
    EXPECT_EQ(room->curKeys, 0);
    // The last key is spent, so the key icons give way to the buttons for more keys and for
    // leaving.
    EXPECT_FALSE(room->keyNode->activeSelf());
    EXPECT_TRUE(room->rewardKeysBtn->gameObject()->activeSelf());
    EXPECT_TRUE(room->noBtn->gameObject()->activeSelf());

    room->OpenChest(3);  // no key: a tap refills them and opens nothing
    EXPECT_EQ(room->curKeys, 3);
    EXPECT_EQ(room->chestState[3], 0);
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 65);
    EXPECT_TRUE(room->keyNode->activeSelf());
    EXPECT_EQ(room->chestState[1], 1) << "refilling keeps the opened chests open";

    // Long enough for both the turn of the chest and the fading of the flash to reach their end
    // values.
    Run(1.2f);
    EXPECT_NEAR(room->btns[2]->transform()->eulerAngles().y, 180, 0.5f) << "turned half round";
    EXPECT_NEAR(room->bgMat->GetFloat("_Flash"), 0, 1e-4f);
}

TEST_F(ChestRoomTest, WithEverySkinOwnedTheSpecialChestIsTheBigCoins) {
    // One skin per page gives each group indexes 0 to 2, so the nine keys written here cover the
    // whole catalogue.
    auto s = Catalogue(1);
    for (int g = 0; g < 3; ++g)
        for (int p = 0; p < 3; ++p) PlayerPrefs::SetInt(SkinPrefs::SkinKey(g, p), 1);
    BuildRoom(s.get());
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        room->gameObject()->SetActive(true);
        EXPECT_EQ(Specials(), 1);
        for (int t : room->chestsType) EXPECT_NE(t, ChestRoom::SKIN_CHEST);
        // Switched off directly here; the next activation deals again just as it does after
        // NoPressed.
        room->gameObject()->SetActive(false);
    }
}

// ---- dressing ----

class DresserTest : public SkinsTest {
protected:
    // A body: a shirt box on a chest bone and a head bone above it.
    GameObject* Body(const std::shared_ptr<Material>& shirt) {
        // The names matter: tests look the shirt up by the path "Model/Chest", and the hat's part
        // is attached to the bone called "Head".
        GameObject* runner = GameObject::Create("Runner");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(runner->transform(), false);
        GameObject* chest = CreatePrimitive(PrimitiveType::Cube, "Chest");
        chest->transform()->SetParent(model->transform(), false);
        chest->transform()->SetLocalPosition({0, 1.2f, 0});
        chest->transform()->SetLocalScale({0.4f, 0.5f, 0.25f});
        chest->GetComponent<MeshRenderer>()->SetSharedMaterial(shirt);
        // The head is a bare object with no mesh, so nothing is drawn there until a skin adds a
        // part.
        GameObject* head = GameObject::Create("Head");
        head->transform()->SetParent(model->transform(), false);
        head->transform()->SetLocalPosition({0, 1.6f, 0});
        return runner;
    }
    std::unique_ptr<CustomizeSettings> Looks() {
        auto s = Catalogue(3);
        // References into the nested vectors stay valid here because nothing is added to or
        // removed from those vectors afterwards.
        CustomizeSkin& red = s->customizeSkins[0].types[0].skins[1];
        // The colour is keyed by material name, so it only takes effect on a body whose shirt
        // material is called "runnershirt".
        red.colors = {{"runnershirt", Color(1, 0, 0, 1)}};
        CustomizeSkin& hat = s->customizeSkins[1].types[0].skins[2];
        SkinPart part;
        part.bone = "Head";
        part.mesh = PrimitiveType::Cylinder;
        // Relative to the head bone, which is at height 1.6, so the hat ends up at 1.6 + 0.2 =
        // 1.8.
        part.position = {0, 0.2f, 0};
        part.scale = {0.3f, 0.1f, 0.3f};
        part.color = Color(0, 0, 1, 1);
        hat.parts = {part};
        return s;
    }
};

TEST_F(DresserTest, EquippedSkinsRecolourAndAddPartsAndChangeAtOnce) {
    auto shirt = std::make_shared<Material>("Standard");
    shirt->name = "runnershirt";
    shirt->SetColorMain(Color(0, 1, 0, 1));
    auto s = Looks();
    GameObject* runner = Body(shirt);
    // Kept inactive until the dresser has its catalogue and the keys are written, because it
    // dresses the runner when it is enabled.
    runner->SetActive(false);
    auto* dresser = runner->AddComponent<SkinDresser>();
    dresser->settings = s.get();
    // Both keys are needed: one says the skin is owned, the other that it is equipped.
    PlayerPrefs::SetInt("skin_0_1", 1);
    PlayerPrefs::SetInt("currentSkin_0", 1);
    runner->SetActive(true);
    auto* chestRenderer = runner->transform()->Find("Model/Chest")->GetComponent<MeshRenderer>();
    EXPECT_EQ(chestRenderer->material()->color(), Color(1, 0, 0, 1)) << "dressed when enabled";
    // The recolour must go to the renderer's own material. If it were written to the shared one,
    // every object using that material would turn red and the default look would be lost.
    EXPECT_EQ(shirt->color(), Color(0, 1, 0, 1)) << "the shared material stays as it was";
    EXPECT_TRUE(dresser->PartsOf(1).empty());

    BuildScreen(s.get());
    Open();
    // Unlocked first, since an equipped skin that is not owned is worn as the default.
    node->Unlock(1, 2);
    node->Equip(1, 2);
    ASSERT_EQ(dresser->PartsOf(1).size(), 1u) << "a change shows at once";
    // Held by handle: the part is destroyed below, and a raw pointer would then dangle.
    engine::Ref<GameObject> partRef = dresser->PartsOf(1)[0];
    GameObject* part = partRef.Get();
    EXPECT_EQ(part->transform()->parent()->gameObject()->name, "Head");
    EXPECT_EQ(part->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color(0, 0, 1, 1));

    // Index 0 carries no colours, so taking red off has to bring back the green of the shared
    // material.
    node->Equip(0, 0);
    EXPECT_EQ(chestRenderer->material()->color(), Color(0, 1, 0, 1)) << "back to the default look";
    node->Equip(1, 0);
    EXPECT_TRUE(dresser->PartsOf(1).empty());
    // The list of parts empties at once, but the object itself is destroyed during the step, which
    // is why existence is checked only after it.
    Engine::Step();
    EXPECT_FALSE(Exists(partRef.Get()));
}

TEST_F(DresserTest, AnEquippedKeyForASkinNotOwnedWearsTheDefault) {
    auto shirt = std::make_shared<Material>("Standard");
    shirt->name = "runnershirt";
    auto s = Looks();
    // Only the equipped key is written. Believing it without checking ownership would turn the
    // shirt red instead of leaving it white.
    PlayerPrefs::SetInt("currentSkin_0", 1);  // never unlocked
    GameObject* runner = Body(shirt);
    runner->SetActive(false);
    runner->AddComponent<SkinDresser>()->settings = s.get();
    runner->SetActive(true);
    auto* chestRenderer = runner->transform()->Find("Model/Chest")->GetComponent<MeshRenderer>();
    EXPECT_EQ(chestRenderer->material()->color(), Color::white);
}

TEST_F(DresserTest, PicturesShowTheDressedBodyWithAnOutline) {
    auto shirt = std::make_shared<Material>("Standard");
    shirt->name = "runnershirt";
    shirt->SetColorMain(Color(0, 1, 0, 1));
    auto s = Looks();
    GameObject* runner = Body(shirt);
    // A copy, so the framing set here for the pictures leaves the catalogue's own group as it was.
    CustomizeSkins view = s->customizeSkins[0];
    view.portraitYaw = 180;
    view.portraitCenter = 1.4f;
    view.portraitHeight = 1.2f;
    auto pixel = [](const SpriteImage& img, int x, int y) {
        // Four bytes per pixel, row after row. Rows count upwards from the bottom: row 24 of 64
        // lies at about 0.8 + 24 / 64 * 1.2 = 1.25, inside the shirt box.
        const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
        return Color32{p[0], p[1], p[2], p[3]};
    };
    SpriteImage plain =
        SkinPortrait::Render(*runner, s->customizeSkins[0].types[0].skins[0], view, 64);
    ASSERT_EQ(plain.width, 64);
    ASSERT_EQ(plain.pixels.size(), 64u * 64 * 4);
    // The shirt box covers the middle below the centre (it spans y 0.95..1.45, the view 0.8..2).
    Color32 mid = pixel(plain, 32, 24);
    // Limits rather than exact colours, which leaves room for shading.
    EXPECT_EQ(mid.a, 255);
    EXPECT_GT(mid.g, 100);
    EXPECT_LT(mid.r, 40);
    EXPECT_EQ(pixel(plain, 2, 62).a, 0) << "the ground is transparent";
    // Just outside the box's edge: the dark outline.
    int edge = 0;
    // Walks right from the middle while pixels are opaque and still clearly green, so edge ends on
    // the last pixel of the shirt and the next one should belong to the outline.
    for (int x = 32; x < 64 && pixel(plain, x, 24).a == 255 && pixel(plain, x, 24).g > 60; ++x)
        edge = x;
    Color32 rim = pixel(plain, edge + 1, 24);
    // The outline has to be visible and dark at once: enough alpha sets it apart from the empty
    // ground, little green from the shirt.
    EXPECT_GT(rim.a, 100);
    EXPECT_LT(rim.g, 60);

    SpriteImage red =
        SkinPortrait::Render(*runner, s->customizeSkins[0].types[0].skins[1], view, 64);
    // The same pixel as in the plain picture, now red instead of green, so the skin's colour
    // reached the render.
    EXPECT_GT(pixel(red, 32, 24).r, 100);
    EXPECT_LT(pixel(red, 32, 24).g, 40);
    SpriteImage hat =
        SkinPortrait::Render(*runner, s->customizeSkins[1].types[0].skins[2], view, 64);
    // The hat sits at y 1.8, up in the picture: blue there, nothing there without it.
    int hatY = static_cast<int>((1.8f - 0.8f) / 1.2f * 64);
    // The height 1.8 falls on row 1.0 / 1.2 * 64 = 53, well above the shirt, whose top is at 1.45.
    EXPECT_GT(pixel(hat, 32, hatY).b, 100);
    // The head bone draws nothing, so the plain picture is empty here and the blue can only come
    // from the hat.
    EXPECT_EQ(pixel(plain, 32, hatY).a, 0);
}

}  // namespace
