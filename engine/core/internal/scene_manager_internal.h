// The scene manager's machinery for the frame loop, content loads and Instantiate. Not for game
// code: kitbag and game see only engine/core/scene_manager.h.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <vector>

#include "engine/core/scene.h"

namespace engine {

class GameObject;
class Transform;

class SceneManagerInternal {
public:
    // Runs a load requested during the last frame (start of the frame). True when a single-mode
    // load took place.
    static bool ProcessPendingLoad();
    static void UnloadAll();
    // Frees the detached template objects (tests and shutdown).
    static void ClearTemplates();
    // Forgets every registered scene factory (an engine reset: one test's scenes built in code
    // must not stand in for the next test's content scenes of the same path).
    static void ClearFactories();
    static SceneData* TemplateStore();
    // Moves detached template objects (`roots` and all their descendants, `created` listing
    // every one of them parents first) into a loaded scene, under `parent` when given (which
    // must be in that scene). In a loading scene they wake with it; otherwise those active in
    // the hierarchy wake now, in `created` order (Instantiate, content loads).
    static void AdoptTemplates(const std::vector<GameObject*>& roots,
                               const std::vector<GameObject*>& created, Scene scene,
                               Transform* parent = nullptr);
};

}  // namespace engine
