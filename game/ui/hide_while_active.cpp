// HideWhileActive: hiding and showing the targets.
#include "game/ui/hide_while_active.h"

namespace game {

// Enabling switches off each target that still resolves, and disabling switches it on, whatever
// its state was before, as no earlier state is kept.
HUSHRUN_REGISTER_TYPE(HideWhileActive)

void HideWhileActive::Describe(engine::ClassBuilder<HideWhileActive>& b) {
    b.Field("targets", &HideWhileActive::targets);
}

void HideWhileActive::OnEnable() {
    for (auto& t : targets)
        if (engine::GameObject* go = t.Get()) go->SetActive(false);
}

void HideWhileActive::OnDisable() {
    for (auto& t : targets)
        if (engine::GameObject* go = t.Get()) go->SetActive(true);
}

}  // namespace game
