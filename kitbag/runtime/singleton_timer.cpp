// SingletonTimer: adding timers into free slots, the per-frame pass and the timer step.
#include "kitbag/runtime/singleton_timer.h"

#include <algorithm>
#include <utility>

#include "engine/core/time.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(SingletonTimer)

namespace {
constexpr const char* TIMER_TAG = "TIMER (KB)";
}

SingletonTimer::Action::Action(engine::Object* boundTo, std::function<void()> callback)
    : call(std::move(callback)), target(boundTo), targetObject(boundTo) {
    if (boundTo) targetText = boundTo->name + " (" + boundTo->GetTypeInfo()->Name() + ")";
}

SingletonTimer::Action::Action(const void* boundTo, std::string text,
                               std::function<void()> callback)
    : call(std::move(callback)), target(boundTo), targetText(std::move(text)) {}

void SingletonTimer::Timer::Update(float delta) {
    if (!enabled || finished) return;
    timer += delta;
    if (timer <= time) return;
    // Composed only when it would be written: this runs every frame for every due timer.
    if (DLog::Writes(DLog::Level::UltraVerbose))
        DLog::Log("Timer of " + ownerName + (loop ? " has looped." : " has ended."),
                  DLog::Level::UltraVerbose, owner.Get(), TIMER_TAG);
    if (!loop) finished = true;
    const Action& a = callBackAction;
    const bool targetGone = !a.targetObject.IsEmpty() && !engine::Exists(a.targetObject);
    // A free callable (bound to nothing) runs too: only a bound object that is gone stops it.
    if (a.call && !targetGone) a.call();
    timer = 0;
}

void SingletonTimer::Timer::Reset() {
    timer = 0;
    enabled = true;
    finished = false;
}

std::shared_ptr<SingletonTimer::Timer> SingletonTimer::AddTimer(float timeDelay, Action action,
                                                                bool looped, float startTimer,
                                                                engine::Component* owner) {
    if (SingletonTimer* service = instance().Get())
        return service->_AddTimer(timeDelay, std::move(action), looped, startTimer, owner);
    DLog::Error("There is no SingletonTimer in the scene; the timer will never fire.",
                DLog::Level::Normal, owner, TIMER_TAG);
    auto orphan = std::make_shared<Timer>();
    orphan->time = timeDelay;
    orphan->finished = true;
    return orphan;
}

void SingletonTimer::FinishMyTimers(engine::Component* mb) {
    if (SingletonTimer* service = instance().Get()) service->_FinishMyTimers(mb);
}

bool SingletonTimer::FindTimer(const std::shared_ptr<Timer>& timer) {
    SingletonTimer* service = instance().Get();
    if (!service || !timer) return false;
    return std::find(service->timers.begin(), service->timers.end(), timer) !=
           service->timers.end();
}

std::shared_ptr<SingletonTimer::Timer> SingletonTimer::_AddTimer(float timeDelay, Action action,
                                                                 bool looped, float startTimer,
                                                                 engine::Component* owner) {
    auto t = std::make_shared<Timer>();
    t->timer = startTimer;
    t->time = timeDelay;
    t->loop = looped;
    engine::Component* found = engine::Exists(owner) ? owner : nullptr;
    if (!found)
        if (auto* c = dynamic_cast<engine::Component*>(action.targetObject.Get())) found = c;
    t->owner = found;
    t->ownerName = found ? found->GetTypeInfo()->Name() : action.targetText;
    t->callBackAction = std::move(action);
    // Composed only when written: cooldowns and effects add timers during play.
    if (DLog::Writes(DLog::Level::UltraVerbose))
        DLog::Log((found ? t->ownerName : "Unknown (" + t->ownerName + ")") + " has added a timer!",
                  DLog::Level::UltraVerbose, owner, TIMER_TAG);
    for (auto& slot : timers) {
        if (slot->finished) {
            slot = t;
            return t;
        }
    }
    timers.push_back(t);
    return t;
}

void SingletonTimer::_FinishMyTimers(engine::Component* mb) {
    if (!engine::Exists(mb)) return;
    for (auto& t : timers)
        if (t->owner == mb) t->finished = true;
}

void SingletonTimer::Update() {
    const float delta = unscaled ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
    for (size_t i = 0; i < timers.size(); ++i) {
        // Held for the step: a callback may hand this slot to a new timer.
        std::shared_ptr<Timer> t = timers[i];
        t->Update(delta);
    }
}

}  // namespace kitbag
