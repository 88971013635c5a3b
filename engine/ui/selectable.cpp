// Selectable state and colour tint.
#include "engine/ui/selectable.h"

#include "engine/core/class_description.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

// Pointer events update the hover and press flags, and ApplyTint turns those flags and
// IsInteractable into one colour on the target graphic. LateUpdate applies it again because
// interactable, the colours and canvas groups can change without any event reaching this object.
HUSHRUN_REGISTER_TYPE(Selectable)

void Selectable::ColorBlock::Describe(ClassBuilder<ColorBlock>& b) {
    b.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor);
    b.Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
    b.Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Describe(ClassBuilder<Selectable>& b) {
    b.Enum<Transition>({{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
    b.Field("interactable", &Selectable::interactable).Field("transition", &Selectable::transition);
    b.Field("colors", &Selectable::colors).Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Clears both flags so that enabling the object again doesn't show a stale hover or press.
    pointerInside_ = pointerDown_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that starts while not interactable isn't recorded, so becoming interactable with the
    // pointer still held doesn't show the pressed colour.
    if (IsInteractable()) pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g && gameObject()) g = GetComponent<Graphic>();
    if (!g) return;
    // White is written on every call, which removes a tint left from before the transition was
    // switched off.
    if (transition != Transition::ColorTint) {
        g->SetTint(Color::white);
        return;
    }
    // Disabled wins over pressed, and pressed over highlighted. Leaving the object clears only the
    // hover flag, so a held press keeps its colour outside.
    Color c = colors.normalColor;
    if (!IsInteractable())
        c = colors.disabledColor;
    else if (pointerDown_)
        c = colors.pressedColor;
    else if (pointerInside_)
        c = colors.highlightedColor;
    g->SetTint(c * colors.colorMultiplier);
}

}  // namespace engine
