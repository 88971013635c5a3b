// HudDemo: the hud scene's timeline.
#include "game/ui/hud_demo.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_happy_text.h"
#include "game/ui/ui_settings.h"

namespace game {

// Plays a fixed timeline: Update adds to clock, and step picks the one entry that may run next,
// once its time has come. Strike handles a guard's fall and its coins, while the other effects are
// called straight on the HUD objects. Without a menu the clock still runs but no step does.
HUSHRUN_REGISTER_TYPE(HudDemo)

void HudDemo::Describe(engine::ClassBuilder<HudDemo>& b) {
    b.Field("menu", &HudDemo::menu)
        .Field("settings", &HudDemo::settings)
        .Field("adder", &HudDemo::adder)
        .Field("happyText", &HudDemo::happyText)
        .Field("cam", &HudDemo::cam)
        .Field("guards", &HudDemo::guards)
        .Field("loop", &HudDemo::loop);
}

void HudDemo::Update() {
    clock += engine::Time::deltaTime;
    UIGameMenu* m = menu.Get();
    if (!m) return;
    // The controls would write this every frame; here a finger goes down for a second at the end.
    m->hideTutor = clock > 5.2f && clock < 6.2f;
    // At most one step runs per frame, in order. If a long frame takes clock from 0.1 to 2.0,
    // steps 0, 1 and 2 run over that frame and the next two.
    switch (step) {
        case 0:
            if (!Due(0.2f)) return;
            m->Appear();
            m->SetKillAmount(3);
            break;
        case 1:
            if (!Due(0.9f)) return;
            Strike(0, 6);
            m->Kill(2);
            m->Perfect();
            break;
        case 2:
            if (!Due(1.7f)) return;
            Strike(1, 12);
            m->Kill(1);
            // The size test comes before guards[1], so a shorter list skips the text.
            if (UIHappyText* h = happyText.Get(); h && guards.size() > 1 && guards[1])
                h->PlaceText(guards[1]->position(), true, "");
            break;
        case 3:
            if (!Due(2.4f)) return;
            Strike(2, 0);
            m->Kill(0);
            m->Perfect();
            m->AddGold(5);
            break;
        case 4:
            if (!Due(2.6f)) return;
            if (UISettings* s = settings.Get()) s->SettingsPressed();
            break;
        case 5:
            if (!Due(4.6f)) return;
            if (UISettings* s = settings.Get()) s->SettingsPressed();
            break;
        case 6:
            // Without loop, step stays at 6 and this returns every frame. With it, step becomes 7
            // after the load call, so a further Update falls to default and doesn't ask for a
            // second load.
            if (!Due(7.5f) || !loop) return;
            engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
            break;
        default:
            return;
    }
    ++step;
}

void HudDemo::Strike(int guard, int coins) {
    if (guard >= static_cast<int>(guards.size())) return;
    engine::Transform* g = guards[guard].Get();
    if (!g) return;
    // Knocked over backwards, away from the camera.
    engine::Tweens::LocalRotate(g, {80, g->localEulerAngles().y, 0}, 0.45f)
        .SetEase(engine::Ease::OutBounce);
    // Same time and ease as the rotation, so tilt and drop read as one fall.
    engine::Tweens::MoveY(g, g->position().y - 0.45f, 0.45f).SetEase(engine::Ease::OutBounce);
    UICurrencyAdder2* a = adder.Get();
    engine::Camera* c = cam.Get();
    // A guard struck with 0 coins, like the third, still falls but sends nothing to the adder.
    if (coins > 0 && a && c) {
        // The coins start 1.2 units above the guard's position; the screen point's depth is
        // dropped below.
        engine::Vector3 p = c->WorldToScreenPoint(g->position() + engine::Vector3(0, 1.2f, 0));
        a->AddCurrency(coins, {p.x, p.y, 0}, 1);
    }
}

}  // namespace game
