// TriggerExtended: a trigger that records who raised it. Loading (or re-enabling) the asset drops
// every subscription, so none survives from an earlier run.
//
// State texts use the shortest round-trip form of a float ("1.5", "0") and vectors as
// "(1.00, 2.00, 3.00)", two decimals per component.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "kitbag/triggers/trigger.h"

namespace kitbag {

class TriggerExtended : public Trigger {
    HUSHRUN_TYPE(TriggerExtended, Trigger)

public:
    // The component of the last raise that passed the gate; null for a null author.
    const engine::Ref<engine::Behaviour>& AuthorMono() const { return authorMono_; }
    void SetAuthorMono(const engine::Ref<engine::Behaviour>& author) { authorMono_ = author; }
    // The object carrying AuthorMono, or null when there is none or it no longer exists.
    engine::GameObject* AuthorGO() const;

    // One line about the last raise, for diagnostics: the game time and the author's name.
    virtual std::string StateToString() const;

    // The asset's enabling: every subscription is dropped.
    void OnLoaded() override;

protected:
    TriggerExtended() = default;
    // Records the author, then walks the subscribers.
    void _Raise(const engine::Ref<engine::Behaviour>& author) override;
    // True for a null or destroyed author; otherwise only when it is enabled and active.
    bool CouldBeRaised(const engine::Ref<engine::Behaviour>& author) const;

    static std::string FloatText(float value);
    static std::string VectorText(const engine::Vector2& v);
    static std::string VectorText(const engine::Vector3& v);

private:
    engine::Ref<engine::Behaviour> authorMono_;
};

}  // namespace kitbag
