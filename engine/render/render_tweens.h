// Tweens of render targets: a material's colour or named float, a sprite renderer's colour or
// alpha. Materials are shared values, not engine objects: pass the component that uses one as
// `owner` so Tweens::Kill(owner) stops the tween and it dies with the owner.
#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/tween/tween.h"

namespace engine {

class Material;
class SpriteRenderer;

class RenderTweens {
public:
    static TweenHandle MaterialColor(std::shared_ptr<Material> material, const Color& end,
                                     float duration, Object* owner = nullptr,
                                     const std::string& property = "_Color");
    static TweenHandle MaterialFloat(std::shared_ptr<Material> material,
                                     const std::string& property, float end, float duration,
                                     Object* owner = nullptr);
    static TweenHandle SpriteColor(SpriteRenderer* sprite, const Color& end, float duration);
    static TweenHandle SpriteFade(SpriteRenderer* sprite, float end, float duration);
};

}  // namespace engine
