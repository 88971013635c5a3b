// Button clicks and their persistent calls.
#include "engine/ui/button.h"

namespace engine {

HUSHRUN_REGISTER_TYPE(Button)

void Button::Describe(ClassBuilder<Button>& b) {
    b.Property(
        "onClick", [](const Button& button) { return button.onClick.persistentCalls; },
        [](Button& button, const std::vector<PersistentCall>& calls) {
            button.onClick.persistentCalls = calls;
        });
    b.Method("Press", &Button::Press);
}

void ButtonClickedEvent::Invoke() {
    // A missing target is skipped quietly (its object was destroyed); PersistentCall reports the
    // rest.
    for (size_t i = 0; i < persistentCalls.size(); ++i)
        if (persistentCalls[i].target) persistentCalls[i].Invoke();
    runtime.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
