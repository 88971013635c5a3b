// ChestRoom: dealing, opening and granting, the keys, the pulse and the background.
#include "game/economy/chest_room.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_btn.h"
#include "game/economy/unlock_random_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/customize_node.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/currency_store.h"
#include "game/economy/customize_settings.h"
#include "game/economy/skin_prefs.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/ui_currency_node.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_particle_burst.h"

namespace game {

HUSHRUN_REGISTER_TYPE(ChestRoom)

void ChestRoom::Describe(engine::ClassBuilder<ChestRoom>& b) {
    b.Field("btns", &ChestRoom::btns)
        .Field("btnsSpr", &ChestRoom::btnsSpr)
        .Field("settings", &ChestRoom::settings)
        .Field("keyNode", &ChestRoom::keyNode)
        .Field("keysImg", &ChestRoom::keysImg)
        .Field("rewardKeysBtn", &ChestRoom::rewardKeysBtn)
        .Field("noBtn", &ChestRoom::noBtn)
        .Field("openParts", &ChestRoom::openParts)
        .Field("bgParts", &ChestRoom::bgParts)
        .Field("bgMat", &ChestRoom::bgMat)
        .Field("bgFlashImg", &ChestRoom::bgFlashImg)
        .Field("bgRays", &ChestRoom::bgRays)
        .Field("currencyAdder", &ChestRoom::currencyAdder);
    b.Method("OpenChest", &ChestRoom::OpenChest)
        .Method("RewardPressed", &ChestRoom::RewardPressed)
        .Method("NoPressed", &ChestRoom::NoPressed);
}

// Gives null both for an index out of range and for an empty slot, so callers need one check.
ChestRoomBtn* ChestRoom::Chest(int i) const {
    if (i < 0 || i >= static_cast<int>(btns.size())) return nullptr;
    return btns[static_cast<size_t>(i)].Get();
}

// Every enabling deals afresh. NoPressed closes the room by deactivating the object, so the next
// showing starts with new chests and keys.
void ChestRoom::OnEnable() {
    SetupChests();
}

// Finds the first skin not yet owned, in group, page and list order. The loops run on after a
// match, but the curSkinType < 0 test keeps the first one. Both fields stay -1 when there are no
// settings or no skin is left.
void ChestRoom::PickSkin() {
    curSkinType = curSkinIndex = -1;
    const CustomizeSettings* s = settings.Get();
    if (!s) return;
    for (int g = 0; g < static_cast<int>(s->customizeSkins.size()); ++g)
        for (const CustomizeSkinsType& page : s->customizeSkins[static_cast<size_t>(g)].types)
            for (const CustomizeSkin& skin : page.skins)
                // Skin 0 of a group is its default look, owned from the start.
                if (curSkinType < 0 && skin.prefsIndex != 0 &&
                    SkinPrefs::State(g, skin.prefsIndex) == 0) {
                    curSkinType = g;
                    curSkinIndex = skin.prefsIndex;
                }
}

void ChestRoom::SetupChests() {
    ResetKeys();
    bgPartsSpeed = 0.3f;
    // Pulse never ends by itself, so the old one is stopped first; otherwise a second deal would
    // leave two running.
    StopCoroutine(pulse_);
    pulse_ = StartCoroutine(Pulse());
    flash_.Kill();
    if (bgMat) bgMat->SetFloat("_Flash", 0);
    const int count = static_cast<int>(btns.size());
    // Both lists are sized to btns, so an index that Chest() accepts is valid in them too. State 0
    // is closed, 1 opened.
    chestState.assign(static_cast<size_t>(count), 0);
    chestsType.assign(static_cast<size_t>(count), 0);
    bool big = false;
    for (int i = 0; i < count; ++i) {
        int r = engine::Random::Range(0, 6);
        // Allows one big chest a deal: a later roll of BIG_CHEST becomes type 4.
        if (r == BIG_CHEST && big) r = 4;
        chestsType[static_cast<size_t>(i)] = r;
        if (ChestRoomBtn* chest = Chest(i))
            chest->ResetBtn(btnsSpr.empty() ? engine::SpriteRef{} : btnsSpr[0]);
        big = big || r == BIG_CHEST;
    }
    // Has to come before the choice below, which reads curSkinType.
    PickSkin();
    if (!big && count > 0) {
        int pick = engine::Random::Range(0, count);
        // With every skin owned there is nothing to show: the big coins stand in.
        chestsType[static_cast<size_t>(pick)] = curSkinType >= 0 ? SKIN_CHEST : BIG_CHEST;
    }
}

// Refills the keys and swaps the reward buttons for the key display. Chest states are left alone,
// so after a refill the player goes on with the chests still closed.
void ChestRoom::ResetKeys() {
    if (engine::GameObject* k = keyNode.Get()) k->SetActive(true);
    if (UIButton* b = rewardKeysBtn.Get()) b->gameObject()->SetActive(false);
    if (UIButton* b = noBtn.Get()) b->gameObject()->SetActive(false);
    curKeys = 3;
    for (size_t i = 0; i < keysImg.size(); ++i) {
        engine::Image* key = keysImg[i].Get();
        if (!key) continue;
        // The fade belongs to the image and the scale to its transform, so both are killed. A
        // fade-out left from OpenChest would otherwise work against the new fade-in.
        engine::Tweens::Kill(key);
        engine::Tweens::Kill(key->transform());
        key->color = engine::Color(1, 1, 1, 0);
        // The delays stagger the keys: they start at 0, 0.2 and 0.4 seconds.
        engine::UiTweens::Fade(key, 1, 1).SetDelay(0.2f * static_cast<float>(i));
        // The keys pop in as they fade in.
        key->transform()->SetLocalScale({0.4f, 0.4f, 1});
        engine::Tweens::Scale(key->transform(), 1.0f, 0.8f)
            .SetDelay(0.2f * static_cast<float>(i))
            .SetEase(engine::Ease::OutElastic, 1, 0.3f);
    }
}

void ChestRoom::ShowReward() {
    if (engine::GameObject* k = keyNode.Get()) k->SetActive(false);
    for (UIButton* b : {rewardKeysBtn.Get(), noBtn.Get()}) {
        if (!b) continue;
        b->gameObject()->SetActive(true);
        engine::Transform* t = b->transform();
        engine::Tweens::Kill(t);
        t->SetLocalScale({0.3f, 0.3f, 1});
        engine::Tweens::Scale(t, 1.0f, 0.7f).SetEase(engine::Ease::OutElastic, 1, 0.35f);
    }
}

// Expects an index already checked by OpenChest. A skin chest stores 1 under the key of the skin
// picked at the deal; the others pay the amount listed for their type.
void ChestRoom::Grant(int i) {
    int t = chestsType[static_cast<size_t>(i)];
    if (t == SKIN_CHEST) {
        if (curSkinType >= 0)
            engine::PlayerPrefs::SetInt(SkinPrefs::SkinKey(curSkinType, curSkinIndex), 1);
        return;
    }
    int coins = chestsAmmount[static_cast<size_t>(t)];
    UICurrencyAdder2* adder = currencyAdder.Get();
    // Without an active adder the coins go straight to the store, and the event below tells
    // listeners of the new balance.
    if (adder && adder->isActiveAndEnabled()) {
        ChestRoomBtn* chest = Chest(i);
        adder->AddCurrency(coins, chest ? chest->transform()->position() : engine::Vector3(), 1);
    } else {
        CurrencyStore::Write(
            CurrencyStore::COINS_KEY,
            CurrencyStore::Sum(CurrencyStore::Read(CurrencyStore::COINS_KEY), coins));
        UICurrencyNode::UICurrencyChanged.Invoke();
    }
}

void ChestRoom::OpenChest(int i) {
    if (curKeys <= 0) {
        ResetKeys();
        return;
    }
    ChestRoomBtn* chest = Chest(i);
    if (!chest || chestState[static_cast<size_t>(i)] != 0) return;  // opened chests stay open
    // The pulse may have left a chest shrunk. This runs while chest i still counts as closed and
    // before its flip starts, because Release kills the tweens of closed chests.
    for (int c = 0; c < static_cast<int>(btns.size()); ++c) Release(c);
    // Holds the pulse back: Update takes off 0.0166 a frame, so 5 lasts about 300 frames, or five
    // seconds at 60 frames a second.
    skipScaleTime = 5;
    engine::Transform* t = chest->transform();
    engine::Tweens::Kill(t);
    engine::Tweens::Rotate(t, {0, -180, 0}, 1).SetEase(engine::Ease::OutElastic);

    int type = chestsType[static_cast<size_t>(i)];
    // Slot 0 is the closed look, 1 coins, 2 the big chest and 3 the skin chest. A list too short
    // gives an empty sprite.
    auto spr = [this](size_t k) { return k < btnsSpr.size() ? btnsSpr[k] : engine::SpriteRef{}; };
    if (type == BIG_CHEST) {
        chest->SetupBtn(spr(2), {}, chestsAmmount[BIG_CHEST]);
    } else if (type == SKIN_CHEST) {
        const CustomizeSettings* s = settings.Get();
        const CustomizeSkin* skin = s ? s->FindSkin(curSkinType, curSkinIndex) : nullptr;
        chest->SetupBtn(spr(3), skin ? skin->spr : engine::SpriteRef{}, 0);
    } else {
        chest->SetupBtn(spr(1), {}, chestsAmmount[static_cast<size_t>(type)]);
    }
    // Marked before the grant, so another press on this chest returns early and cannot pay twice.
    chestState[static_cast<size_t>(i)] = 1;
    Grant(i);

    if (UIParticleBurst* parts = openParts.Get()) {
        parts->transform()->SetPosition(t->position());
        parts->Play();
    }
    // The old tween must go before the value is set, or it would overwrite the new flash. Update
    // copies _Flash to the flash image's alpha as it falls from 0.2 to 0.
    flash_.Kill();
    if (bgMat) {
        bgMat->SetFloat("_Flash", 0.2f);
        flash_ = engine::RenderTweens::MaterialFloat(bgMat, "_Flash", 0, 1, this);
    }
    bgPartsSpeed = 2;

    // After the decrement curKeys is the index of the key just spent: going from 3 to 2 fades
    // keysImg[2]. The last key needs no fade, as ShowReward hides the whole key node.
    curKeys -= 1;
    if (curKeys <= 0) {
        ShowReward();
    } else if (curKeys < static_cast<int>(keysImg.size())) {
        if (engine::Image* key = keysImg[static_cast<size_t>(curKeys)].Get()) {
            engine::Tweens::Kill(key);
            engine::UiTweens::Fade(key, 0, 1);
        }
    }
}

void ChestRoom::RewardPressed() {
    ResetKeys();
}

void ChestRoom::NoPressed() {
    gameObject()->SetActive(false);
}

void ChestRoom::RewardFinished() {
    ResetKeys();
}

// Kills every tween on the transform, a flip included, so it is meant for closed chests only.
void ChestRoom::Press(int i) {
    ChestRoomBtn* chest = Chest(i);
    if (!chest) return;
    engine::Transform* t = chest->transform();
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 0.9f, 0.1f);
}

// Also called for opened chests, from OpenChest. The empty check covers a call before the first
// deal.
void ChestRoom::Release(int i) {
    ChestRoomBtn* chest = Chest(i);
    if (!chest) return;
    engine::Transform* t = chest->transform();
    // Only the scale: a flip in progress keeps turning.
    if (!chestState.empty() && chestState[static_cast<size_t>(i)] == 0) engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 1.0f, 0.6f).SetEase(engine::Ease::OutElastic, 0.5f);
}

void ChestRoom::Update() {
    // This and the speed below drop by a fixed step per frame, not by elapsed time.
    if (skipScaleTime > 0) skipScaleTime -= 0.0166f;
    // Compared as doubles, 0.3f is slightly above 0.3, so the first frame after a deal still takes
    // one step, to 0.284, and passes it to the particles. From 2, after an opening, it takes about
    // 107 frames to settle.
    if (static_cast<double>(bgPartsSpeed) > 0.3) {
        bgPartsSpeed -= 0.016f;
        if (engine::ParticleSystem* p = bgParts.Get()) p->simulationSpeed = bgPartsSpeed;
    }
    if (engine::Image* flash = bgFlashImg.Get(); flash && bgMat)
        flash->color.a = bgMat->GetFloat("_Flash");
    // The rays share the particles' speed: about 24 degrees a second just after an opening, about
    // 3.4 at rest.
    if (engine::RectTransform* r = bgRays.Get())
        r->Rotate({0, 0, -12.0f * bgPartsSpeed * engine::Time::deltaTime});
}

engine::Coroutine ChestRoom::Pulse() {
    while (true) {
        // Each round waits 3 seconds, then spends 0.25 seconds on each closed chest in turn, so
        // four closed chests take one second.
        co_await engine::WaitForSeconds(3);
        closedChests.clear();
        for (int i = 0; i < static_cast<int>(chestState.size()); ++i)
            if (chestState[static_cast<size_t>(i)] == 0) closedChests.push_back(i);
        for (int i : closedChests) {
            // closedChests can go stale during the waits. Opening a chest sets skipScaleTime,
            // which ends the round before Press could stop that chest's flip.
            if (skipScaleTime > 0) break;
            Press(i);
            co_await engine::WaitForSeconds(0.2f);
            // If a chest was opened during the wait, OpenChest has already released them all.
            if (skipScaleTime <= 0) Release(i);
            co_await engine::WaitForSeconds(0.05f);
        }
    }
}

}  // namespace game
