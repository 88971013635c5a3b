// TriggerExtended: the author record, the raise gate and the state text.
#include "kitbag/triggers/trigger_extended.h"

#include <charconv>
#include <cstdio>

#include "engine/core/time.h"

namespace kitbag {

// Keeps the last author beside the subscriber walk and formats it for diagnostics. A raise stores
// the author first; AuthorGO and the state text resolve it later, through a reference whose object
// may be gone by then.
engine::GameObject* TriggerExtended::AuthorGO() const {
    engine::Behaviour* author = authorMono_.Get();
    return author ? author->gameObject() : nullptr;
}

std::string TriggerExtended::StateToString() const {
    std::string text = FloatText(engine::Time::time);
    if (engine::GameObject* go = AuthorGO())
        text += "   " + go->name;
    else
        text += "   name=null";
    return text;
}

void TriggerExtended::OnLoaded() {
    Trigger::OnLoaded();
    ClearAllCallbacks();
}

void TriggerExtended::_Raise(const engine::Ref<engine::Behaviour>& author) {
    // Set before the walk so that a callback asking for the author gets this raise's, not the
    // previous one's.
    authorMono_ = author;
    Trigger::_Raise(author);
}

bool TriggerExtended::CouldBeRaised(const engine::Ref<engine::Behaviour>& author) const {
    engine::Behaviour* b = author.Get();
    return !b || b->isActiveAndEnabled();
}

std::string TriggerExtended::FloatText(float value) {
    // to_chars writes no terminator, so the text ends at result.ptr; 32 characters are more than a
    // shortest-form float needs.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string TriggerExtended::VectorText(const engine::Vector2& v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", v.x, v.y);
    return buffer;
}

std::string TriggerExtended::VectorText(const engine::Vector3& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}

}  // namespace kitbag
