// TriggerOnTimer: the per-frame count and the code-made timer.
#include "kitbag/triggers/trigger_on_timer.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Each frame Update adds the scaled frame time to the elapsed value and, past the period, raises
// the trigger once, however long that frame was. A timer that has run out stays idle until
// ResetTimer arms it again.
HUSHRUN_REGISTER_TYPE(TriggerOnTimer)

void TriggerOnTimer::Describe(engine::ClassBuilder<TriggerOnTimer>& b) {
    b.Field("trigger", &TriggerOnTimer::trigger)
        .Field("activated", &TriggerOnTimer::activated)
        .Field("loop", &TriggerOnTimer::loop)
        .Field("time", &TriggerOnTimer::time)
        .Field("timer", &TriggerOnTimer::timer);
}

void TriggerOnTimer::Update() {
    if (!activated) return;
    timer.SetValue(timer.Value() + engine::Time::deltaTime);
    // Strictly greater: with a period of 1, an elapsed 1.0 still waits and 1.05 raises. The count
    // then restarts from 0, not from 0.05.
    if (timer.Value() <= time.Value()) return;
    if (SimpleTrigger* t = trigger.Get()) t->Raise(this);
    if (DLog::Writes(DLog::Level::Verbose))
        DLog::Log("TriggerOnTimer (" + name + (loop ? ") has looped" : ") has ended"),
                  DLog::Level::Verbose, this, "TIMER (KB)");
    timer.SetValue(0);
    if (!loop) activated = false;
}

void TriggerOnTimer::ResetTimer() {
    activated = true;
    timer.SetValue(0);
}

// The new timer keeps the default activated = true, so it counts without a ResetTimer call. A null
// ST gives an object named just "TA_".
TriggerOnTimer* TriggerOnTimer::CreateNew(SimpleTrigger* ST, float time, bool loop) {
    engine::GameObject* go = engine::GameObject::Create("TA_" + (ST ? ST->name : std::string()));
    auto* t = go->AddComponent<TriggerOnTimer>();
    t->trigger = ST;
    t->time.SetValue(time);
    t->loop = loop;
    return t;
}

}  // namespace kitbag
