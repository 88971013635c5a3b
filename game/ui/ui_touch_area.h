// UITouchArea: a raycast target that runs its calls the moment a finger goes down on it (a
// button waits for the release). The menu's start control is one: holding the screen starts
// the level and the run in one press.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/persistent_call.h"
#include "engine/ui/pointer_events.h"

namespace game {

class UITouchArea : public engine::Behaviour, public engine::IPointerDownHandler {
    HUSHRUN_TYPE(UITouchArea, engine::Behaviour)

public:
    engine::PersistentCallList onPress;

    void OnPointerDown(engine::PointerEventData& data) override;

    static void Describe(engine::ClassBuilder<UITouchArea>& b) {
        b.Field("onPress", &UITouchArea::onPress);
    }
};

}  // namespace game
