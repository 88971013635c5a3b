// Button clicks and their persistent calls.
#include "engine/ui/button.h"

#include "engine/core/log.h"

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
    for (size_t i = 0; i < persistentCalls.size(); ++i) {
        const PersistentCall& call = persistentCalls[i];
        Object* target = call.target.Get();
        if (!target) continue;
        if (!InvokeMethod(*target, call.method, call.argument)) {
            std::string typeName = target->GetTypeInfo() ? target->GetTypeInfo()->Name() : "?";
            Log::Error("Button", "onClick call " + std::to_string(i) + ": '" + target->name +
                                     "' (" + typeName + ") has no method '" + call.method + "'");
        }
    }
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
