// TriggerToRestartScene: the reload, and the additive load that follows it.
#include "kitbag/triggers/trigger_to_restart_scene.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(TriggerToRestartScene)

namespace {

// The additive scene waiting for the reload to finish; the restarter itself dies in the reload,
// so the request lives here.
std::string pendingAdditive;
engine::ListenerId pendingListener;

void LoadAdditiveAfterReload(const std::string& path) {
    pendingAdditive = path;
    // One request at a time; removing an id that is already gone is harmless.
    engine::SceneManager::sceneLoaded.RemoveListener(pendingListener);
    pendingListener = engine::SceneManager::sceneLoaded.AddListener(
        [](engine::Scene, engine::LoadSceneMode mode) {
            if (mode != engine::LoadSceneMode::Single) return;
            engine::SceneManager::sceneLoaded.RemoveListener(pendingListener);
            pendingListener = {};
            engine::SceneManager::LoadScene(pendingAdditive, engine::LoadSceneMode::Additive);
        });
}

}  // namespace

void TriggerToRestartScene::Describe(engine::ClassBuilder<TriggerToRestartScene>& b) {
    b.Field("trigger", &TriggerToRestartScene::trigger)
        .Field("restartOnR", &TriggerToRestartScene::restartOnR)
        .Field("additive", &TriggerToRestartScene::additive)
        .Field("additional", &TriggerToRestartScene::additional);
}

void TriggerToRestartScene::Start() {
    if (SimpleTrigger* t = trigger.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToRestartScene::DoRestart>(this));
}

void TriggerToRestartScene::Update() {
    if (restartOnR && engine::Input::GetKeyDown(engine::KeyCode::R)) DoRestart();
}

void TriggerToRestartScene::DoRestart() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name(),
                                    engine::LoadSceneMode::Single);
    if (additive) LoadAdditiveAfterReload(additional.scenePath);
    DLog::Log("Scene restarted by trigger!", DLog::Level::Normal, this, "Kitbag");
}

}  // namespace kitbag
