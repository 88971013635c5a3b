// UICurrencyNode: a coin counter bound to "kCurCoins" and driven by the static events of
// UICurrencyAdder: it counts its label up, stores the new balance at once and pops its icon at
// every arriving coin.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/ui/image.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UICurrencyNode : public engine::Behaviour {
    HUSHRUN_TYPE(UICurrencyNode, engine::Behaviour)

public:
    // The counter panel (slides in and out).
    engine::Ref<engine::RectTransform> rt;
    // Carried for the looks; nothing reads it.
    std::vector<engine::SpriteRef> iconSprite;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> currencyCountText;

    // After every balance change made through a UICurrencyNode.
    static inline engine::Event<> UICurrencyChanged;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Stores balance + count now; the label counts there after 1.5 s.
    void AddCurrency(int count);
    // Stores balance + count and shows it at once.
    void AddCurrencyInstant(int count);
    // Spends count when the balance holds it (the label counts down at once); false, and
    // nothing changes, when it does not or count is negative.
    bool SpendCurrency(int count);
    // Pops the icon: 1.2 back to 1 in 0.1 s.
    void ScaleIcon();
    // Slides the panel in from above.
    void Appear();
    // Slides the panel up out of view.
    void Hide();

    static void Describe(engine::ClassBuilder<UICurrencyNode>& b);

private:
    void SetLabel(int value);
    // A newer count replaces one still running, so the label never flips between two targets.
    void StartCount(int from, int to, float delay);
    engine::Coroutine CountLabel(int from, int to, float delay);

    engine::ListenerId flewListener_, addListener_;
    engine::CoroutineHandle count_;
};

}  // namespace game
