// Engine internals behind the object model: waking, enabling and disabling components, the
// per-hook run lists, deferred destruction and the coroutine scheduler. Not for game code.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;

class Lifecycle {
public:
    // A component just added to an object (wakes it when the object is active and awake).
    static void ComponentAdded(Component* c);
    // Awake once, then OnEnable when enabled and active.
    static void Wake(Component* c);
    static void Enable(Component* c);
    static void Disable(Component* c);
    // The object became active in the hierarchy: wake or enable each of its components.
    static void ObjectActivated(GameObject* go);
    // The object stopped being active in the hierarchy: OnDisable and routines stopped.
    static void ObjectDeactivated(GameObject* go);
    static void SetActiveFlag(GameObject* go, bool active);
    // Re-evaluates activeInHierarchy under the object's current parent (after re-parenting).
    static void RefreshActive(GameObject* go);

    static void DestroyNow(Object* obj);
    static void ScheduleDestroy(Object* obj, float delay);
    static void RunDueDestructions();

    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();

    static CoroutineHandle AddRoutine(Behaviour* owner, Coroutine routine);
    static void StopRoutine(Behaviour* owner, CoroutineHandle h);
    static void StopRoutines(Behaviour* owner);
    static void ResumeRoutines();
    static size_t RunningRoutineCount();

    // Frees everything (tests and shutdown).
    static void Reset();

    // Sizes of the run lists, for tests and benchmarks.
    static size_t UpdateListSize();
};

}  // namespace engine
