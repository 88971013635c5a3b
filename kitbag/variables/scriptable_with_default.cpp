// ScriptableWithDefault: the registry of live instances and the scene-change reset.
#include "kitbag/variables/scriptable_with_default.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_manager.h"

namespace kitbag {

namespace {

std::vector<ScriptableWithDefault*>& Live() {
    static std::vector<ScriptableWithDefault*> live;
    return live;
}

void OnActiveSceneChanged(engine::Scene previous, engine::Scene next) {
    auto& live = Live();
    // By index: a reset may create or free assets (the list is re-read every step).
    for (size_t i = 0; i < live.size(); ++i) live[i]->SceneChanged(previous, next);
}

}  // namespace

ScriptableWithDefault::ScriptableWithDefault() {
    static const bool subscribed = [] {
        engine::SceneManager::activeSceneChanged.AddListener(&OnActiveSceneChanged);
        return true;
    }();
    (void)subscribed;
    Live().push_back(this);
}

ScriptableWithDefault::~ScriptableWithDefault() {
    std::erase(Live(), this);
}

void ScriptableWithDefault::_SetToDefault(bool editorchange) {
    SetToDefault(editorchange);
}

void ScriptableWithDefault::SceneChanged(engine::Scene scene1, engine::Scene scene2) {
    if (scene1 != scene2) SetToDefault(false);
}

void ScriptableWithDefault::OnLoaded() {
    Enabling();
}

}  // namespace kitbag
