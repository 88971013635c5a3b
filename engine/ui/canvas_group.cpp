// Canvas group queries up the hierarchy.
#include "engine/ui/canvas_group.h"

#include "engine/core/class_description.h"

#include "engine/core/game_object.h"

namespace engine {

// Combines the enabled groups on an object and its ancestors by climbing the parents. One
// non-interactable group settles the interaction answer and ends the climb, while alpha multiplies
// through every group reached.
HUSHRUN_REGISTER_TYPE(CanvasGroup)

void CanvasGroup::Describe(ClassBuilder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// Calls f on each enabled group from the object upwards; f returns true to stop.
template <class F>
void EachGroupUp(const GameObject* go, F&& f) {
    // A null object visits no groups, so it counts as interactable with alpha 1.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (Component* c : t->gameObject()->GetAllComponents()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            if (!g || !g->enabled() || g->IsDestroyed()) continue;
            if (f(*g)) return;
            // Noted after f has run, so the ignoring group still counts, as do other groups on the
            // same object; only the parents are cut off.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    EachGroupUp(go, [&](const CanvasGroup& g) {
        if (!g.interactable) allowed = false;
        return !allowed;
    });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject* go) {
    float a = 1;
    EachGroupUp(go, [&](const CanvasGroup& g) {
        // Alpha 0.5 on the object and 0.5 on its parent give 0.25.
        a *= g.alpha;
        return false;
    });
    return a;
}

}  // namespace engine
