// UIParticleBurst: the canvas sparkles.
#include "game/ui/ui_particle_burst.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace game {

// Plays a burst of sprites from a pool that is built once. Awake creates the images inactive; Play
// restarts each of them from the centre with move, shrink and fade tweens, and the end of the fade
// switches the image off again. That active flag is the only record of a running burst, and
// isPlaying reads it. Changing count or size after Awake has no effect on the pool.
HUSHRUN_REGISTER_TYPE(UIParticleBurst)

void UIParticleBurst::Describe(engine::ClassBuilder<UIParticleBurst>& b) {
    b.Field("sprite", &UIParticleBurst::sprite)
        .Field("count", &UIParticleBurst::count)
        .Field("colors", &UIParticleBurst::colors)
        .Field("distance", &UIParticleBurst::distance)
        .Field("lifetime", &UIParticleBurst::lifetime)
        .Field("size", &UIParticleBurst::size);
    b.Method("Play", &UIParticleBurst::Play);
}

void UIParticleBurst::Awake() {
    // A count of 0 leaves the pool empty; Play's loop then never runs, so its division by n isn't
    // reached.
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* rt =
            engine::RectTransform::Create("Particle" + std::to_string(i), transform());
        rt->SetSizeDelta({size, size});
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        img->sprite = sprite;
        // Sparkles flying over a button must not catch its presses.
        img->raycastTarget = false;
        rt->gameObject()->SetActive(false);
        particles_.push_back(img);
    }
}

// With 10 particles the directions lie 36 degrees apart, each shifted by up to 10.8, so neighbours
// stay at least 14.4 degrees apart.
void UIParticleBurst::Play() {
    const int n = static_cast<int>(particles_.size());
    for (int i = 0; i < n; ++i) {
        engine::Image* img = particles_[i].Get();
        if (!img) continue;
        engine::RectTransform* rt = img->rectTransform();
        engine::Tweens::Kill(rt);
        // An old fade left running would switch the particle off in the middle of its new flight.
        engine::Tweens::Kill(img);
        img->gameObject()->SetActive(true);
        // Colours repeat in order: with three of them, particle 4 takes colour 1. This also resets
        // the alpha that the last fade lowered.
        img->color = colors.empty() ? engine::Color::white : colors[i % colors.size()];
        rt->SetAnchoredPosition({0, 0});
        rt->SetLocalScale(engine::Vector3::one);
        // Evenly round the circle with a little jitter, so a burst never clumps.
        const float angle =
            (i + engine::Random::Range(-0.3f, 0.3f)) * 6.2831853f / static_cast<float>(n);
        const float reach = distance * engine::Random::Range(0.6f, 1.0f);
        const engine::Vector2 end(std::cos(angle) * reach, std::sin(angle) * reach);
        engine::UiTweens::AnchorPos(rt, end, lifetime).SetEase(engine::Ease::OutCubic);
        engine::Tweens::Scale(rt, 0.2f, lifetime).SetEase(engine::Ease::InQuad);
        // The callback runs a whole lifetime later, so it holds a Ref and checks it in case the
        // object is gone by then.
        engine::Ref<engine::GameObject> go = img->gameObject();
        engine::UiTweens::Fade(img, 0.0f, lifetime).SetEase(engine::Ease::InQuad).OnComplete([go] {
            if (engine::GameObject* g = go.Get()) g->SetActive(false);
        });
    }
}

bool UIParticleBurst::isPlaying() const {
    for (const auto& p : particles_)
        if (p && p->gameObject()->activeSelf()) return true;
    return false;
}

}  // namespace game
