// SpriteRenderer: a sprite drawn as a quad in its object's xy plane (100 sprite pixels per world
// unit), tinted, alpha blended with the transparent objects.
#pragma once

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
    HUSHRUN_TYPE(SpriteRenderer, Renderer)

public:
    // Non-owning: sprites live in the SpriteLibrary.
    Sprite* sprite = nullptr;
    Color color = Color::white;
    bool flipX = false, flipY = false;

    void AppendGeometry(DrawList& list, const Camera& camera) override;

    // "sprite" by name in the SpriteLibrary.
    static void Describe(ClassBuilder<SpriteRenderer>& b);
};

}  // namespace engine
