// The settings strip: its two stored switches and their events, opening and closing, and the
// first press after the panel is shown again.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_settings.h"
#include "game/support/phone_canvas_fixture.h"

namespace {

using namespace engine;
using game::UISettings;

// The strip is built by hand under the phone canvas, with no scene or prefab. Tests then call its
// press methods directly and step the engine, which moves the animations on. Results are read back
// from the stored preferences, the two static events and the widgets themselves.
class SettingsTest : public game_test::PhoneCanvasTest {
protected:
    // A button with its icon as child.
    Image* MakeButtonIcon(Transform* parent, const char* name,
                          engine::Ref<game::UIButton>& button) {
        // The button object has an Image of its own, but the one returned belongs to the child
        // "Icon", so later sprite and alpha checks look at the icon and not at the button's
        // background. The button itself goes out through the reference parameter.
        RectTransform* b = RectTransform::Create(name, parent);
        b->gameObject()->AddComponent<Image>();
        button = b->gameObject()->AddComponent<game::UIButton>();
        return RectTransform::Create("Icon", b)->gameObject()->AddComponent<Image>();
    }
    UISettings* MakeSettings() {
        RectTransform* root = RectTransform::Create("Settings", canvas);
        // Kept inactive until every reference below is set, because showing the strip is what
        // makes it read the stored flags and take its closed shape.
        root->gameObject()->SetActive(false);
        auto* s = root->gameObject()->AddComponent<UISettings>();
        s->bgImg = RectTransform::Create("Bg", root)->gameObject()->AddComponent<Image>();
        s->settimgsImg = RectTransform::Create("Gear", root)->gameObject()->AddComponent<Image>();
        s->vibroImg = MakeButtonIcon(root, "Vibro", s->vibroBtn);
        s->soundImg = MakeButtonIcon(root, "Sound", s->soundBtn);
        s->restoreImg = MakeButtonIcon(root, "Restore", s->restoreBtn);
        s->infoImg = MakeButtonIcon(root, "Info", s->infoBtn);
        // The plain picture comes first and the muted one second. The tests tell them apart by id
        // alone, so the empty second members are enough.
        s->soundSpr = {{"sound", {}}, {"sound_muted", {}}};
        s->vibroSpr = {{"vibration", {}}, {"vibration_muted", {}}};
        root->gameObject()->SetActive(true);
        return s;
    }
    // Counts each plain Step as 1/60 s. The 1e-4 slack keeps rounding in the running sum from
    // adding a frame, so Run(0.4f) makes 24 steps.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) Engine::Step();
    }
    static float Height(const UISettings* s) { return s->bgImg->rectTransform()->sizeDelta().y; }
    // The angle is read in the range up to 360, so the closed gear shows 353 and not -7. Opening
    // takes it to 263, a quarter turn.
    static float GearAngle(const UISettings* s) {
        return s->settimgsImg->transform()->localEulerAngles().z;
    }
};

TEST_F(SettingsTest, SwitchesStoreTheirFlagsAnnounceThemAndSwapIcons) {
    UISettings* s = MakeSettings();
    EXPECT_FALSE(s->soundMuted);
    EXPECT_FALSE(s->vibroMuted);
    // Building and showing the strip must only read the store. The key first appears with a press.
    EXPECT_FALSE(PlayerPrefs::HasKey("kSoundMuted"));
    std::vector<bool> sound, vibro;
    auto a = UISettings::SoundMuted.AddListener([&](bool m) { sound.push_back(m); });
    auto b = UISettings::VibroMuted.AddListener([&](bool m) { vibro.push_back(m); });
    s->SettingsPressed();
    EXPECT_EQ(s->soundImg->sprite.id, "sound");
    EXPECT_EQ(s->vibroImg->sprite.id, "vibration");

    s->SoundPressed();
    // The fallback -1 is neither of the stored values, so a key that was never written cannot pass
    // for a 0.
    EXPECT_EQ(PlayerPrefs::GetInt("kSoundMuted", -1), 1);
    EXPECT_EQ(s->soundImg->sprite.id, "sound_muted");
    s->SoundPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("kSoundMuted", -1), 0);
    EXPECT_EQ(s->soundImg->sprite.id, "sound");
    s->VibroPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("kVibroMuted", -1), 1);
    EXPECT_EQ(s->vibroImg->sprite.id, "vibration_muted");
    // Two sound presses announce true and then false, in that order, and the single vibration
    // press announces one true.
    EXPECT_EQ(sound, (std::vector<bool>{true, false}));
    EXPECT_EQ(vibro, (std::vector<bool>{true}));
    // The events are static while the listeners hold references to this test's local vectors. Left
    // registered, they could be called after those vectors are gone.
    UISettings::SoundMuted.RemoveListener(a);
    UISettings::VibroMuted.RemoveListener(b);

    // A stored value other than 0 or 1 reads as not muted; the next press mutes.
    PlayerPrefs::SetInt("kSoundMuted", 7);
    // Hiding and showing makes the strip read the store again. Sound now finds 7, while vibration
    // still finds the 1 from its press above.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->soundMuted);
    EXPECT_TRUE(s->vibroMuted);
    s->SoundPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("kSoundMuted"), 1);
}

TEST_F(SettingsTest, FlagsSurviveReopeningTheStore) {
    UISettings* s = MakeSettings();
    // One press stores 1 for sound and two presses bring vibration back to 0, so both values have
    // to come through the reopening.
    s->SoundPressed();
    s->VibroPressed();
    s->VibroPressed();
    // Closing and opening on the same folder means the second strip gets its flags from what was
    // saved, not from values held in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    UISettings* again = MakeSettings();
    EXPECT_TRUE(again->soundMuted);
    EXPECT_FALSE(again->vibroMuted);
    again->SettingsPressed();
    EXPECT_EQ(again->soundImg->sprite.id, "sound_muted");
}

TEST_F(SettingsTest, OpeningGrowsTheStripAndFadesTheIconsInOneAfterAnother) {
    UISettings* s = MakeSettings();
    EXPECT_FLOAT_EQ(Height(s), 152);
    EXPECT_NEAR(GearAngle(s), 353, 1e-3);
    EXPECT_FALSE(s->soundBtn->gameObject()->activeSelf());

    Time::timeScale = 0;  // a paused screen still opens
    s->SettingsPressed();
    // No frame has passed since the press, so the flag, the active buttons and the zero alpha
    // below are all set inside SettingsPressed.
    EXPECT_TRUE(s->settingsOpened);
    for (auto* b : {s->vibroBtn.Get(), s->soundBtn.Get(), s->restoreBtn.Get(), s->infoBtn.Get()})
        EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(s->vibroImg->color.a, 0.0f);
    // Each icon starts 0.05 s after the one before it and takes 0.3 s.
    Engine::Step(0.1);
    Engine::Step(0.025);  // 0.125 s: vibration and sound have begun, restore and info not yet
    EXPECT_GT(s->vibroImg->color.a, 0.0f);
    EXPECT_GT(s->soundImg->color.a, 0.0f);
    EXPECT_GT(s->vibroImg->color.a, s->soundImg->color.a);
    EXPECT_EQ(s->restoreImg->color.a, 0.0f);
    EXPECT_EQ(s->infoImg->color.a, 0.0f);
    // Restore had not begun at 0.125 s, so info begins at 0.175 s at the earliest and cannot be
    // done before 0.475 s. These forty steps bring the clock to 0.525 s.
    for (int i = 0; i < 40; ++i) Engine::Step(0.01);
    EXPECT_FLOAT_EQ(Height(s), 804);
    EXPECT_NEAR(GearAngle(s), 263, 1e-2);
    EXPECT_FLOAT_EQ(s->infoImg->color.a, 1.0f);

    // Closing hides the buttons at once, before the strip has shrunk.
    s->SettingsPressed();
    EXPECT_FALSE(s->settingsOpened);
    EXPECT_FALSE(s->vibroBtn->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Height(s), 804);
    // The time scale is still 0 here, so closing has to run on real time as well. 0.35 s is enough
    // for the strip and the gear.
    for (int i = 0; i < 35; ++i) Engine::Step(0.01);
    EXPECT_FLOAT_EQ(Height(s), 152);
    EXPECT_NEAR(GearAngle(s), 353, 1e-2);
}

TEST_F(SettingsTest, ShownAgainItOpensWithOnePress) {
    UISettings* s = MakeSettings();
    s->SettingsPressed();
    Run(0.4f);
    // Hidden while open, without a closing press, so showing it again has to restore the closed
    // state by itself.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(Height(s), 152) << "comes back closed";
    EXPECT_FALSE(s->soundBtn->gameObject()->activeSelf());
    // If the opened flag had outlived the hiding, this press would close the strip and the height
    // would stay at 152.
    s->SettingsPressed();
    Run(0.4f);
    EXPECT_TRUE(s->soundBtn->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Height(s), 804);
}

}  // namespace
