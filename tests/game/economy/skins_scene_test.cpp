// The skin catalogue and screens as authored: three groups of rarity pages, a picture per skin
// drawn from the dressed runner, and equipped skins dressing the runner of a level at once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/economy/chest_room.h"
#include "game/economy/customize_node.h"
#include "game/economy/customize_settings.h"
#include "game/economy/skin_dresser.h"
#include "kitbag/support/kitbag_fixture.h"

namespace {

using namespace engine;
using namespace game;

// Runs on the registered game content instead of a catalogue built in code. A test writes its keys
// to PlayerPrefs before it calls Load, so the objects of the scene find them there when they wake.
class SkinsSceneTest : public kitbag_test::KitbagTest {
protected:
    void SetUp() override {
        KitbagTest::SetUp();
        std::vector<ContentError> errors;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // content that failed to register.
        ASSERT_TRUE(Content::Initialize(errors));
    }
    void TearDown() override {
        // The resolver is set through a static call and would outlive the fixture, so an empty one
        // replaces it before the base class tears down.
        SceneManager::SetSceneResolver({});
        KitbagTest::TearDown();
    }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene, LoadSceneMode::Single, error)) << error;
        // One frame passes before a test looks at the scene.
        Engine::Step();
    }
};

TEST_F(SkinsSceneTest, TheCatalogueHasThreeGroupsOfRarityPagesWithAPictureEach) {
    auto* s = Assets::Load<CustomizeSettings>(CustomizeSettings::DEFAULT_PATH);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->customizeSkins.size(), 3u);
    // Keyed by the pixel data itself, so two skins with the same image fall into one entry and
    // leave the set smaller than the total counted below.
    std::set<std::vector<uint8_t>> pictures;
    for (const CustomizeSkins& g : s->customizeSkins) {
        SCOPED_TRACE(g.name);
        ASSERT_EQ(g.types.size(), 3u);
        int skins = 0;
        std::set<int> indexes;
        for (size_t p = 0; p < g.types.size(); ++p) {
            // A page's place in the list must equal its enum value.
            EXPECT_EQ(static_cast<int>(g.types[p].type), static_cast<int>(p));
            EXPECT_LE(g.types[p].skins.size(), 9u) << "a page holds at most nine";
            for (const CustomizeSkin& skin : g.types[p].skins) {
                ++skins;
                // The set is made anew for each group, so an index may recur in another group but
                // not on another page of the same one.
                EXPECT_TRUE(indexes.insert(skin.prefsIndex).second) << "prefsIndex unique";
                Sprite* pic = SpriteLibrary::Find(skin.spr.id);
                ASSERT_NE(pic, nullptr) << skin.spr.id;
                pictures.insert(pic->texture->pixels());
            }
        }
        EXPECT_GE(skins, 9);
        EXPECT_TRUE(indexes.count(0)) << "the default look";
    }
    size_t total = 0;
    for (const auto& g : s->customizeSkins)
        for (const auto& p : g.types) total += p.skins.size();
    EXPECT_EQ(pictures.size(), total) << "every skin looks different";
}

TEST_F(SkinsSceneTest, AChangeOnTheSkinScreenDressesTheRunnerOfTheLevelAtOnce) {
    // Skin 12 of group 1 is owned but not equipped, so that group starts bare, while skin 6 of
    // group 2 is both owned and equipped.
    PlayerPrefs::SetInt("skin_1_12", 1);
    PlayerPrefs::SetInt("skin_2_6", 1);
    PlayerPrefs::SetInt("currentSkin_2", 6);
    Load("level1");
    auto* dresser = FindObjectOfType<SkinDresser>();
    ASSERT_NE(dresser, nullptr) << "the runner of every level carries a dresser";
    EXPECT_FALSE(dresser->PartsOf(2).empty()) << "the equipped pack is worn from the start";
    EXPECT_TRUE(dresser->PartsOf(1).empty());

    GameObject* screen = GameObject::Find("Canvas")->transform()->Find("Skin Screen")->gameObject();
    screen->SetActive(true);
    Engine::Step();
    CustomizeNode* node = screen->GetComponent<CustomizeNode>();
    ASSERT_NE(node, nullptr);
    // The order matters: a button press counts within the current group and page, so both are
    // chosen first.
    node->MarkPressed(1);
    node->PageChanged(2);
    node->CustomizeBtnPressed(0);  // the crown, prefsIndex 12
    EXPECT_EQ(PlayerPrefs::GetInt("currentSkin_1"), 12);
    ASSERT_FALSE(dresser->PartsOf(1).empty()) << "shown on the live level at once";
    EXPECT_EQ(dresser->PartsOf(1)[0]->transform()->parent()->gameObject()->name, "Head");
}

TEST_F(SkinsSceneTest, TheChestRoomOfALevelDealsFourChests) {
    Load("level1");
    GameObject* room = GameObject::Find("Canvas")->transform()->Find("Chest Room")->gameObject();
    room->SetActive(true);
    Engine::Step();
    ChestRoom* chests = room->GetComponent<ChestRoom>();
    ASSERT_NE(chests, nullptr);
    EXPECT_EQ(chests->btns.size(), 4u);
    EXPECT_EQ(chests->curKeys, 3);
    int special = 0;
    // Coin chests have types below BIG_CHEST, so the comparison adds one for each big or skin
    // chest.
    for (int t : chests->chestsType) special += t >= ChestRoom::BIG_CHEST;
    EXPECT_EQ(special, 1);
}

}  // namespace
