// ScriptableWithDefault: a data asset with a default that every active-scene change restores.
// Every live instance is on one registry (joined at construction, left at destruction); the
// registry holds the single subscription to SceneManager::activeSceneChanged, made when the first
// instance is created, and hands each change to every instance in creation order. The engine
// raises the change before the new scene's components wake, and also for the first scene of a
// run, so persisted values are back before anything reads them.
#pragma once

#include "engine/core/scene.h"
#include "kitbag/variables/generatable_asset.h"

namespace kitbag {

class ScriptableWithDefault : public GeneratableAsset {
    HUSHRUN_TYPE(ScriptableWithDefault, GeneratableAsset)

public:
    ~ScriptableWithDefault() override;

    // The editor's "keep the current value as default"; no effect at run time.
    virtual void SaveDefault() = 0;
    // Back to the default (or the stored value); nobody is told. `editorchange` has no effect.
    virtual void SetToDefault(bool editorchange) = 0;

    void _SetToDefault(bool editorchange);
    // Active-scene change from scene1 to scene2: SetToDefault(false) when they differ.
    void SceneChanged(engine::Scene scene1, engine::Scene scene2);

    // The asset's enabling: runs Enabling() (the scene-change subscription exists already).
    void OnLoaded() override;

protected:
    ScriptableWithDefault();
    // Enable work of derived assets; empty here.
    virtual void Enabling() {}
};

}  // namespace kitbag
