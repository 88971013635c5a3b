// The frame: time, pending load, input, fixed steps, starts and updates, routines, tweens,
// animators, late updates, destructions, rendering. The clock moves first (before the load and
// the input, unlike the usual order), so routines those start count from this frame.
#include "engine/core/engine.h"

#include <algorithm>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/internal/lifecycle.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/internal/scene_manager_internal.h"

namespace engine {

namespace {

struct Entry {
    Subsystem* s;
    int priority;
};
std::vector<Entry>& Subsystems() {
    static std::vector<Entry> list;
    return list;
}

double fixedAccumulator = 0;

template <class F>
void EachSubsystem(F&& f) {
    // Index loop: a phase may register another subsystem (e.g. the first collider).
    auto& list = Subsystems();
    for (size_t i = 0; i < list.size(); ++i) f(list[i].s);
}

}  // namespace

void Engine::AddSubsystem(Subsystem* s, int priority) {
    auto& list = Subsystems();
    for (auto& e : list)
        if (e.s == s) return;
    auto it = std::upper_bound(list.begin(), list.end(), priority,
                               [](int p, const Entry& e) { return p < e.priority; });
    list.insert(it, {s, priority});
}

void Engine::RemoveSubsystem(Subsystem* s) {
    std::erase_if(Subsystems(), [s](const Entry& e) { return e.s == s; });
}

void Engine::Step(double realDelta) {
    // 1. time, first of all: the scene load and the input (a UI click) may start routines,
    // and those must see this frame's counter and clock.
    if (realDelta < 0) realDelta = 0;
    double unscaled = std::min(realDelta, static_cast<double>(Time::maximumDeltaTime));
    double scale = std::max(0.0f, Time::timeScale);
    double scaled = unscaled * scale;
    ++Time::frameCount;
    Time::realtimeExact += realDelta;
    Time::unscaledTimeExact += unscaled;
    Time::timeExact += scaled;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeExact);
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeExact);
    Time::time = static_cast<float>(Time::timeExact);
    Time::timeSinceLevelLoad += static_cast<float>(scaled);
    Time::unscaledDeltaTime = static_cast<float>(unscaled);
    Time::deltaTime = static_cast<float>(scaled);
    // 2. a pending scene load (a single load starts the level clock again: it reads this
    // frame's step, as if the load had come first)
    if (SceneManagerInternal::ProcessPendingLoad())
        Time::timeSinceLevelLoad = static_cast<float>(scaled);
    // 3. input
    EachSubsystem([](Subsystem* s) { s->ReadInput(); });
    // 4. fixed steps
    const double fixed = Time::fixedDeltaTime;
    EachSubsystem([](Subsystem* s) { s->BeforeFixedSteps(); });
    if (fixed > 0) {
        fixedAccumulator += scaled;
        // A hair of tolerance, so frame steps written as decimals (0.03 + 0.01) add up.
        while (fixedAccumulator >= fixed - 1e-7) {
            fixedAccumulator -= fixed;
            Lifecycle::RunStarts();
            Time::inFixedTimeStep = true;
            Time::deltaTime = Time::fixedDeltaTime;
            Time::fixedTime += Time::fixedDeltaTime;
            Time::fixedUnscaledTime += Time::fixedDeltaTime;
            Lifecycle::RunFixedUpdates();
            EachSubsystem([](Subsystem* s) { s->PhysicsStep(Time::fixedDeltaTime); });
            Time::inFixedTimeStep = false;
            Time::deltaTime = static_cast<float>(scaled);
        }
        if (fixedAccumulator < 0) fixedAccumulator = 0;
    }
    const float fraction =
        fixed > 0 ? static_cast<float>(std::min(1.0, fixedAccumulator / fixed)) : 0.0f;
    EachSubsystem([fraction](Subsystem* s) { s->AfterFixedSteps(fraction); });
    // 5. starts, then updates
    Lifecycle::RunStarts();
    Lifecycle::RunUpdates();
    // 6. routines
    Lifecycle::ResumeRoutines();
    // 7. tweens  8. animators
    EachSubsystem([](Subsystem* s) { s->AdvanceTweens(); });
    EachSubsystem([](Subsystem* s) { s->AdvanceAnimators(); });
    // 9. late updates
    Lifecycle::RunLateUpdates();
    // 10. destructions due
    Lifecycle::RunDueDestructions();
    // 11. rendering
    EachSubsystem([](Subsystem* s) { s->Render(); });
}

void Engine::Reset() {
    SceneManagerInternal::UnloadAll();
    Assets::UnloadAll();
    Content::ClearCache();
    SceneManagerInternal::ClearTemplates();
    SceneManagerInternal::ClearFactories();
    Lifecycle::Reset();
    // Back to the defaults before the subsystems reset, as they read their settings from here.
    ProjectSettings::Current() = ProjectSettings();
    LayerMask::ResetLayerNames();
    SceneManager::SetBuildList({});
    EachSubsystem([](Subsystem* s) { s->Reset(); });
    fixedAccumulator = 0;
    Time::time = Time::unscaledTime = Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::fixedTime = Time::fixedUnscaledTime = Time::realtimeSinceStartup = 0;
    Time::timeSinceLevelLoad = 0;
    Time::timeExact = Time::unscaledTimeExact = Time::realtimeExact = 0;
    Time::timeScale = 1;
    Time::fixedDeltaTime = 0.02f;
    Time::maximumDeltaTime = 1.0f / 3.0f;
    Time::frameCount = 0;
    Time::inFixedTimeStep = false;
    Application::quitRequested = false;
    Application::isFocused = true;
}

void Engine::SettingsChanged() {
    EachSubsystem([](Subsystem* s) { s->SettingsChanged(); });
}

void Application::OpenURL(const std::string& address) {
    if (urlOpener) {
        urlOpener(address);
        return;
    }
    Log::Info("Application", "OpenURL " + address + " (no window: not opened)");
}

}  // namespace engine
