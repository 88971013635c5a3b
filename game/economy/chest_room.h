// ChestRoom: a row of closed chests and three keys. A key opens a chest: it flips and shows what
// it holds, coins or a skin, with a burst and a flash of the background, and the room grants it.
// With no key left, two buttons appear: three new keys, or leave.
//
// Sound where the design was loose:
// - The room grants what a chest shows, once, when it opens: coins to the balance (flying to
//   the counter when there is an adder), the skin to its owner key.
// - An opened chest stays open: tapping it again spends no key.
// - The skin chest shows the first skin of the catalogue that is still locked (the very first
//   skin is always owned, so showing it would grant nothing); with every skin owned the special
//   chest is the big coin chest.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ChestRoomBtn;
class CustomizeSettings;
class UIButton;
class UIParticleBurst;
class UICurrencyAdder2;

class ChestRoom : public engine::Behaviour {
    HUSHRUN_TYPE(ChestRoom, engine::Behaviour)

public:
    static constexpr int SKIN_CHEST = 6;
    static constexpr int BIG_CHEST = 5;

    std::vector<engine::Ref<ChestRoomBtn>> btns;
    // 0 closed, 1 opened coins, 2 opened big coins, 3 opened skin.
    std::vector<engine::SpriteRef> btnsSpr;
    engine::Ref<CustomizeSettings> settings;
    engine::Ref<engine::GameObject> keyNode;
    std::vector<engine::Ref<engine::Image>> keysImg;
    engine::Ref<UIButton> rewardKeysBtn;
    engine::Ref<UIButton> noBtn;
    // A canvas burst played at an opened chest.
    engine::Ref<UIParticleBurst> openParts;
    engine::Ref<engine::ParticleSystem> bgParts;
    // The background material; its "_Flash" also drives bgFlashImg's alpha.
    std::shared_ptr<engine::Material> bgMat;
    engine::Ref<engine::Image> bgFlashImg;
    // Light rays behind the chests; they turn at a rate that follows the particles' speed.
    engine::Ref<engine::RectTransform> bgRays;
    // Where granted coins fly to the counter; without one they are stored at once.
    engine::Ref<UICurrencyAdder2> currencyAdder;

    // Run-time.
    std::vector<int> chestState;
    std::vector<int> chestsType;
    float bgPartsSpeed = 0.3f;
    int curKeys = 3;
    std::vector<int> chestsAmmount{25, 25, 25, 25, 30, 300};
    int curSkinType = -1, curSkinIndex = -1;  // the skin the skin chest holds
    std::vector<int> closedChests;
    float skipScaleTime = 0;

    void OnEnable() override;
    void Update() override;

    void SetupChests();
    // Bound to chest i.
    void OpenChest(int i);
    void RewardPressed();
    void NoPressed();
    void RewardFinished();
    void ResetKeys();
    void ShowReward();
    void Press(int i);
    void Release(int i);

    static void Describe(engine::ClassBuilder<ChestRoom>& b);

private:
    ChestRoomBtn* Chest(int i) const;
    void PickSkin();
    void Grant(int i);
    engine::Coroutine Pulse();
    engine::CoroutineHandle pulse_;
    engine::TweenHandle flash_;
};

}  // namespace game
