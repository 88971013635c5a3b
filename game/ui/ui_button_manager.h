// UIButtonManager: the scene's button sound service. Sounds are part of the design but silent:
// PlaySound does nothing.
#pragma once

#include <cstdint>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class UIButtonManager : public engine::Behaviour {
    HUSHRUN_TYPE(UIButtonManager, engine::Behaviour)

public:
    enum class UIButtonSoundType : int32_t { None = 0, Normal = 1, BuySpend = 2, PlayButton = 3 };

    // The first manager created; later ones do not replace it.
    static inline engine::Ref<UIButtonManager> instance;

    void Awake() override;
    // Silent by design.
    void PlaySound(UIButtonSoundType type);

    static void Describe(engine::ClassBuilder<UIButtonManager>& b);
};

}  // namespace game
