// TriggerToRestartScene: reloads the active scene by name when its trigger is raised (or, with
// restartOnR, when R goes down). With `additive`, the scene at `additional` is loaded on top once
// the reloaded scene is in: the engine takes one scene request per frame, so the additive load is
// asked for when the reload has finished and happens the frame after.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/utils/scene_reference.h"

namespace kitbag {

class TriggerToRestartScene : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToRestartScene, engine::Behaviour)

public:
    engine::Ref<SimpleTrigger> trigger;
    // The R key restarts too.
    bool restartOnR = false;
    // Also load `additional` on top of the reloaded scene.
    bool additive = false;
    SceneReference additional;

    void Start() override;
    void Update() override;
    void DoRestart();

    // Fields: trigger, restartOnR, additive, additional (a scene path, checked when read).
    static void Describe(engine::ClassBuilder<TriggerToRestartScene>& b);
};

}  // namespace kitbag
