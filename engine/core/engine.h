// The frame loop. One call to Step() runs one frame in the documented order; subsystems (input,
// physics, tweens, animators, rendering) plug into their phases.
#pragma once

#include <functional>
#include <string>

namespace engine {

// A part of the engine that works at fixed phases of the frame. Registered subsystems are called
// in priority order (lower first) within each phase.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void ReadInput() {}
    // One physics step of `dt` seconds, then its contact and trigger messages.
    virtual void PhysicsStep(float /*dt*/) {}
    // Once a frame around its fixed steps, also when none run. `fraction` is how far the frame's
    // time lies past the last step, in steps (0..1): what interpolated poses blend by.
    virtual void BeforeFixedSteps() {}
    virtual void AfterFixedSteps(float /*fraction*/) {}
    virtual void AdvanceTweens() {}
    virtual void AdvanceAnimators() {}
    virtual void Render() {}
    // The project settings were replaced (a project loaded): read what you take from them.
    virtual void SettingsChanged() {}
    // Drop all state: the engine is being reset (tests) or shut down.
    virtual void Reset() {}
};

class Engine {
public:
    // Non-owning; the subsystem must outlive its registration.
    static void AddSubsystem(Subsystem* s, int priority);
    static void RemoveSubsystem(Subsystem* s);

    // Runs one frame whose real (or simulated) length is `realDelta` seconds. The clock moves
    // first, before the pending scene load and the input, so that routines started by either
    // (a component waking in the new scene, a button click) count from this frame.
    static void Step(double realDelta);
    // Runs one frame of the simulated clock's step (headless runs and tests).
    static void Step() { Step(frameStep); }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }

    // Unloads everything, frees template objects, clears run lists and routines, resets the
    // clock, the project settings, layer names and build list, and every subsystem: a fresh
    // engine for the next test.
    static void Reset();
    // Tells every subsystem that ProjectSettings::Current() was replaced.
    static void SettingsChanged();

    // Simulated frame length for headless runs (1/60 s unless told otherwise).
    static inline double frameStep = 1.0 / 60.0;
    static inline bool headless = true;
};

// Application-level settings and requests.
struct Application {
    // Frames per second a windowed build paces itself to (-1: as fast as vsync allows).
    static inline int targetFrameRate = -1;
    static inline bool isPlaying = true;
    // The data folder (preferences, events, remote configuration).
    static inline std::string persistentDataPath;
    static inline bool quitRequested = false;
    // False while the window has lost the input focus (set by the platform layer; tests set it).
    static inline bool isFocused = true;
    static void Quit() { quitRequested = true; }
    // Opens an address with the system's opener (a logged no-op headless).
    static void OpenURL(const std::string& address);
    // Installed by the platform layer when a window exists.
    static inline std::function<void(const std::string&)> urlOpener;
};

}  // namespace engine
