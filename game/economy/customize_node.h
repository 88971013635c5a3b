// CustomizeNode: the skin screen. Tabs choose a group, pages (a pager) show its rarities, each
// skin button shows whether the skin is equipped, owned or locked. Pressing an owned skin equips
// it; pressing the equipped one closes the screen. The price button unlocks a random locked skin
// of the page: a roulette of pops that slows down and lands on the new skin, which is equipped.
//
// Sound where the design was loose:
// - The paid unlock is one step: the price, the skin's key and the page counter are stored in
//   one transaction before the roulette starts, so a crash leaves either all of them or none.
//   A short balance or a page with nothing locked charges nothing and starts nothing.
// - Equip keeps the in-memory equipped index in step with the store.
// - Skin 0 of every group is the group's default look and is owned from the start.
// - Leaving the screen mid-roulette keeps what was paid for: the skin stays owned and is
//   equipped at once.
#pragma once

#include <array>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/customize_settings.h"
#include "game/economy/skin_prefs.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CustomizeMark;
class CustomizeLebel;
class CustomizeScrollNode;
class UIScroll;
class UnlockRandomBtn;
class RewardCurrencyBtn;

class CustomizeNode : public engine::Behaviour {
    HUSHRUN_TYPE(CustomizeNode, engine::Behaviour)

public:
    // The first skin screen created (the next one once it is gone).
    static inline engine::Ref<CustomizeNode> instance;
    engine::Ref<CustomizeSettings> settings;

    engine::Ref<engine::RectTransform> mainRT;
    engine::Ref<engine::Image> mainBGImg;
    // Tab bars: bar k has k + 1 tabs.
    std::vector<engine::Ref<CustomizeMark>> marks;
    engine::Ref<CustomizeLebel> label;
    engine::Ref<UIScroll> scroll;
    // One per page.
    std::vector<engine::Ref<CustomizeScrollNode>> nodes;
    engine::Ref<engine::GameObject> touchBlockerGO;
    engine::Ref<UnlockRandomBtn> unlockRandomBtn;
    engine::Ref<RewardCurrencyBtn> rewardCurrencyBtn;
    engine::Ref<engine::ParticleSystem> unlockParts;  // carried, not used

    // Run-time.
    int currentMark = 0;
    int currentPage = 0;
    // Button index of the equipped skin on its page.
    int currentIndex = 0;
    int pagesCount = 0;
    // Equipped prefsIndex per group.
    std::array<int, SkinPrefs::GROUPS> currentSkin{0, 0, 0};
    engine::Color bgColor;
    // The group whose equipped skin changed.
    engine::Event<int> SkinChanged;
    bool initted = false;

    // What the last random unlock drew (for the curious and for tests): pops and the chosen
    // locked skin's number among the page's locked skins.
    int lastPops = 0;
    int lastChoice = -1;
    bool IsRouletteRunning() const { return roulette_.active; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    // Slides the panel up (elastic, 0.6 s) and fades the backdrop in; always opens on group 0.
    void Appear();
    // Slides the panel down (0.3 s) and deactivates the screen.
    void Close();
    // Bound to tab i.
    void MarkPressed(int i);
    void CustomizeBtnPressed(int btnIndex);
    void Unlock(int mark, int id);
    void Equip(int mark, int id);
    const CustomizeSkin* GetCurrentSkin(int type);
    bool isSkinOpened(int mark, int index) const;
    // The paid random unlock on the current page; false, and nothing charged, when the balance
    // is short, nothing is locked or a roulette already runs.
    bool UnlockRandom(int cost);

    void SetupMarks();
    void SetupScroll(int mark);
    void UpdateBtns();
    void UpdateUnlockBtn();
    void PageChanged(int i);
    void SetupLabel();

    static void Describe(engine::ClassBuilder<CustomizeNode>& b);

private:
    static constexpr float HIDDEN_Y = -0.2f;
    static constexpr float SHOWN_Y = 0.5f;

    struct Roulette {
        bool active = false;
        int mark = 0, page = 0, prefsIndex = 0, button = 0;
    };
    const CustomizeSkins* Group(int mark) const;
    const CustomizeSkinsType* Page(int mark, int page) const;
    CustomizeScrollNode* PageNode(int page) const;
    CustomizeMark* ShownBar() const;
    std::string CoinsKey() const;
    void SetPanelY(float y);
    void RaiseChanged(int mark);
    void FinishRoulette();
    engine::Coroutine RandomUnlock(std::vector<int> buttons, int pops);

    Roulette roulette_;
    engine::CoroutineHandle rouletteRoutine_;
    engine::ListenerId btnListener_{}, pageListener_{};
};

}  // namespace game
