// Vector2Trigger: a trigger carrying a 2D position (a screen or projected point). Its payload
// raise has no gate.
#pragma once

#include "engine/core/vector2.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class Vector2Trigger : public SimpleTrigger {
    HUSHRUN_TYPE(Vector2Trigger, SimpleTrigger)

public:
    const engine::Vector2& Position() const { return position_; }
    void SetPosition(const engine::Vector2& position) { position_ = position; }

    using SimpleTrigger::Raise;
    void Raise(const engine::Ref<engine::Behaviour>& author, const engine::Vector2& pos);
    // The extended text, then Position.
    std::string StateToString() const override;

private:
    engine::Vector2 position_;
};

}  // namespace kitbag
