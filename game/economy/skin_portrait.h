// SkinPortrait: a skin's picture, drawn on the CPU from the character dressed in that skin: flat
// shaded triangles with a depth buffer, supersampled twice, with a dark outline around the
// figure on a transparent ground. Works the same with or without a render context.
#pragma once

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "game/economy/customize_settings.h"

namespace game {

class SkinPortrait {
public:
    // The character (a prefab root or a live one) in `skin` alone, seen as the group says, into
    // a size x size image.
    static engine::SpriteImage Render(engine::GameObject& character, const CustomizeSkin& skin,
                                      const CustomizeSkins& group, int size);
};

}  // namespace game
