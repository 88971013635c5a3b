// MoneyFeedback: the burst sum, its fade and rise.
#include "game/enemies/money_feedback.h"

#include <string>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

// Everything follows one clock, lastFlewTimer: Flew zeroes it and adds to the sum, and Update
// advances it and derives opacity and height from it. Start must record the rest height y0 first,
// since Flew puts the label back there. Movement goes through Label(), which prefers the text's
// parent, so whatever shares that parent moves along.
engine::Transform* MoneyFeedback::Label() const {
    if (!text) return nullptr;
    engine::Transform* t = text->transform();
    return t->parent() ? t->parent() : t;
}

void MoneyFeedback::Start() {
    lastFlewTimer = 10000;
    if (engine::Transform* label = Label()) y0 = label->localPosition().y;
    SetAlpha(0);
}

void MoneyFeedback::Flew(int amount) {
    lastFlewTimer = 0;
    collectedAmount += amount;
    if (text) text->text = "+" + std::to_string(collectedAmount);
    SetAlpha(1);
    if (engine::Transform* label = Label()) {
        engine::Vector3 p = label->localPosition();
        p.y = y0;
        label->SetLocalPosition(p);
    }
}

void MoneyFeedback::Update() {
    lastFlewTimer += engine::Time::deltaTime;
    if (lastFlewTimer > forgetTime) {
        collectedAmount = 0;
        SetAlpha(0);
    } else if (lastFlewTimer > forgetTime - fadeTime && fadeTime > 0) {
        // Falls from 1 to 0 over the last fadeTime seconds. With forgetTime 1 and fadeTime 0.5, a
        // timer of 0.75 gives 0.5: half opaque and half of upHeight risen.
        const float a = (forgetTime - lastFlewTimer) / fadeTime;
        SetAlpha(a);
        if (engine::Transform* label = Label()) {
            engine::Vector3 p = label->localPosition();
            p.y = engine::Mathf::Lerp(y0, y0 + upHeight, 1 - a);
            label->SetLocalPosition(p);
        }
    }
}

void MoneyFeedback::SetAlpha(float a) {
    if (coinIcon) coinIcon->color.a = a;
    if (text) text->color.a = a;
}

void MoneyFeedback::Describe(engine::ClassBuilder<MoneyFeedback>& b) {
    b.Field("coinIcon", &MoneyFeedback::coinIcon)
        .Field("text", &MoneyFeedback::text)
        .Field("forgetTime", &MoneyFeedback::forgetTime)
        .Field("fadeTime", &MoneyFeedback::fadeTime)
        .Field("upHeight", &MoneyFeedback::upHeight);
}

HUSHRUN_REGISTER_TYPE(MoneyFeedback)

}  // namespace game
