// MoneyFeedback: a "+N" label with a coin icon above the character that sums the coins of a
// burst and fades out (rising a little) once no coin has arrived for forgetTime seconds.
#pragma once

#include <cstdint>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace game {

class MoneyFeedback : public engine::Behaviour {
    HUSHRUN_TYPE(MoneyFeedback, engine::Behaviour)

public:
    engine::Ref<engine::SpriteRenderer> coinIcon;
    engine::Ref<engine::TextMesh> text;
    float forgetTime = 1;   // seconds after the last coin until the label is gone
    float fadeTime = 0.5f;  // the last part of it, fading
    float upHeight = 0;     // units the label rises while it fades

    float lastFlewTimer = 10000;
    float y0 = 0;  // rest local height of the text's parent
    int32_t collectedAmount = 0;

    void Start() override;
    void Update() override;
    // A coin of that value arrived.
    void Flew(int amount);

    static void Describe(engine::ClassBuilder<MoneyFeedback>& b);

private:
    void SetAlpha(float a);
    engine::Transform* Label() const;
};

}  // namespace game
