// Selectable: the base of interactive widgets. Tracks hover and press from pointer events and
// tints its target graphic (instantly: no fade) by the state's colour.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    HUSHRUN_TYPE(Selectable, Behaviour)

public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor = Color::white;
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1;
        static void Describe(ClassBuilder<ColorBlock>& b);
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic to tint; the Graphic on this object when empty.
    Ref<Graphic> targetGraphic;

    // interactable, enabled and active, and no canvas group above forbids interaction.
    bool IsInteractable() const;

    static void Describe(ClassBuilder<Selectable>& b);
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint in step with interactable and the groups.
    void LateUpdate() override;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void ApplyTint();

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
