// CanvasGroup: fades and locks a whole branch of a canvas. Alpha multiplies down the hierarchy;
// interactable and blocksRaycasts are and-ed down it. A group with ignoreParentGroups starts
// afresh from its own values. A disabled group has no effect.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
    HUSHRUN_TYPE(CanvasGroup, Behaviour)

public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(ClassBuilder<CanvasGroup>& b);

    // The groups' combined verdict for an object (its own groups included).
    static bool AllowsInteraction(const GameObject* go);
    static float CombinedAlpha(const GameObject* go);
};

}  // namespace engine
