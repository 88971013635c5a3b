// Button: a selectable that raises onClick when a press is released over it (see
// event_system.h for what counts) while it is interactable.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/persistent_call.h"
#include "engine/core/type_info.h"
#include "engine/ui/selectable.h"

namespace engine {

// Persistent calls first, in order, then the runtime listeners in subscription order.
struct ButtonClickedEvent {
    std::vector<PersistentCall> persistentCalls;
    Event<> runtime;

    ListenerId AddListener(Event<>::Callback callback) {
        return runtime.AddListener(std::move(callback));
    }
    void RemoveListener(ListenerId id) { runtime.RemoveListener(id); }
    // A missing target is skipped; a target without the method is logged (a warning).
    void Invoke();
};

class Button : public Selectable, public IPointerClickHandler {
    HUSHRUN_TYPE(Button, Selectable)

public:
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks it from code (when interactable), as a pointer would.
    void Press();

    // "onClick": the persistent calls (listeners added in code are not content).
    static void Describe(ClassBuilder<Button>& b);
};

}  // namespace engine
