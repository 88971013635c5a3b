// InputHelper: the per-frame touch list and the mouse's synthetic touch.
#include "kitbag/utils/input_helper.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

namespace {

// Builds one touch list per frame and hands the same buffer to each reader. The first GetTouches
// call in a frame runs Build, which copies the real touches or, when there are none, derives one
// from mouse button 0. lastFakeTouch carries the mouse position from one build to the next so that
// movement can be measured. A subsystem hook, registered on the first call, clears this state on
// an engine reset.
constexpr const char* INPUT_TAG = "INPUT (KB)";

std::vector<engine::Touch>& Buffer() {
    static std::vector<engine::Touch> touches;
    return touches;
}

// The frame the buffer was built in; -1 forces a rebuild.
int builtFrame = -1;

// Forgets the synthetic touch and the buffer when the engine is reset between runs.
struct InputHelperReset final : engine::Subsystem {
    void Reset() override {
        InputHelper::lastFakeTouch.reset();
        Buffer().clear();
        builtFrame = -1;
    }
};

// The hook is static because the engine is given its address; the flag keeps later calls from
// registering it again.
void EnsureResetHook() {
    static InputHelperReset hook;
    static bool added = false;
    if (!added) {
        engine::Engine::AddSubsystem(&hook, 0);
        added = true;
    }
}

}  // namespace

const std::vector<engine::Touch>& InputHelper::GetTouches() {
    EnsureResetHook();
    if (builtFrame != engine::Time::frameCount) {
        builtFrame = engine::Time::frameCount;
        Build();
    }
    return Buffer();
}

void InputHelper::Build() {
    using engine::Input;
    using engine::TouchPhase;
    std::vector<engine::Touch>& list = Buffer();
    const std::vector<engine::Touch>& real = Input::touches();

    // The taps are counted only when this level is on, so an ordinary frame skips the loop and the
    // string building.
    if (DLog::Writes(DLog::Level::UltraVerbose) &&
        DLog::currentLevel == DLog::Level::UltraVerbose) {
        int began = 0;
        for (const engine::Touch& t : real)
            if (t.phase == TouchPhase::Began) ++began;
        if (began > 0)
            DLog::Log(std::to_string(began) + " taps detected", DLog::Level::UltraVerbose,
                      INPUT_TAG);
    }

    list.assign(real.begin(), real.end());
    if (!real.empty()) return;  // real touches win; the mouse is ignored

    const engine::Vector3 m = Input::mousePosition();
    const engine::Vector2 mouse{m.x, m.y};
    engine::Touch fake;
    fake.fingerId = 0;
    fake.position = mouse;
    // Without an earlier synthetic touch the delta is zero; from (100, 50) to (104, 50) it is (4,
    // 0).
    const engine::Vector2 previous = lastFakeTouch ? lastFakeTouch->position : mouse;
    // The press is tested before the held state, which is also true in that frame; otherwise the
    // touch would start as Moved.
    if (Input::GetMouseButtonDown(0)) {
        DLog::Log("Mouse pressed", DLog::Level::UltraVerbose, INPUT_TAG);
        fake.phase = TouchPhase::Began;
        fake.deltaPosition = engine::Vector2::zero;
    } else if (Input::GetMouseButtonUp(0)) {
        DLog::Log("Mouse unpressed", DLog::Level::UltraVerbose, INPUT_TAG);
        fake.phase = TouchPhase::Ended;
        fake.deltaPosition = mouse - previous;
    } else if (Input::GetMouseButton(0)) {
        fake.phase = TouchPhase::Moved;
        fake.deltaPosition = mouse - previous;
    } else {
        // An idle frame drops the old position, including that of a touch that has just ended.
        lastFakeTouch.reset();
        return;
    }
    lastFakeTouch = fake;
    list.push_back(fake);
}

}  // namespace kitbag
