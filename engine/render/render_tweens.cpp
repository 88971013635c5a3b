// Render tweens through the tween module's getter/setter form.
#include "engine/render/render_tweens.h"

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// The lambdas share the material, so it lives as long as its tween.
TweenHandle RenderTweens::MaterialColor(std::shared_ptr<Material> material, const Color& end,
                                        float duration, Object* owner,
                                        const std::string& property) {
    // Both lambdas capture `property` by value, because the tween calls them after this function
    // has returned and the caller's string may be gone.
    return Tweens::To([material, property] { return material->GetColor(property, Color::white); },
                      [material, property](Color c) { material->SetColor(property, c); }, end,
                      duration, owner);
}

TweenHandle RenderTweens::MaterialFloat(std::shared_ptr<Material> material,
                                        const std::string& property, float end, float duration,
                                        Object* owner) {
    return Tweens::To([material, property] { return material->GetFloat(property, 0.0f); },
                      [material, property](float v) { material->SetFloat(property, v); }, end,
                      duration, owner);
}

TweenHandle RenderTweens::SpriteColor(SpriteRenderer* sprite, const Color& end, float duration) {
    // The lambdas keep a Ref instead of the raw pointer and test it on each call. When it tests
    // false, the getter gives a clear colour and the setter does nothing.
    Ref<SpriteRenderer> s(sprite);
    return Tweens::To([s] { return s ? s->color : Color::clear; },
                      [s](Color c) {
                          if (s) s->color = c;
                      },
                      end, duration, sprite);
}

TweenHandle RenderTweens::SpriteFade(SpriteRenderer* sprite, float end, float duration) {
    // Reads and writes alpha alone, so red, green and blue can change freely while the fade runs.
    // SpriteColor writes all four channels, so running both on one sprite makes them compete for
    // alpha.
    Ref<SpriteRenderer> s(sprite);
    return Tweens::To([s] { return s ? s->color.a : 0.0f; },
                      [s](float a) {
                          if (s) s->color.a = a;
                      },
                      end, duration, sprite);
}

}  // namespace engine
