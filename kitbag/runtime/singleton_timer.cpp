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
    : call(std::move(callback)), target(boundTo), targetObject(boundTo) {}

std::string SingletonTimer::Action::TargetText() const {
    // Composed when asked for: strikes and effects bind actions to objects all play long.
    if (targetText.empty())
        if (const engine::Object* o = targetObject.Get())
            return o->name + " (" + o->GetTypeInfo()->Name() + ")";
    return targetText;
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

namespace {
constexpr size_t PREWARM_TIMERS = 32;
constexpr size_t TIMER_ROOM = 128;
constexpr size_t NAME_ROOM = 32;  // a component's class name
}  // namespace

SingletonTimer::SingletonTimer() {
    timers.reserve(TIMER_ROOM);
    spares_.reserve(TIMER_ROOM + PREWARM_TIMERS);
    for (size_t i = 0; i < PREWARM_TIMERS; ++i) {
        auto t = std::make_shared<Timer>();
        t->finished = true;
        t->ownerName.reserve(NAME_ROOM);
        spares_.push_back(std::move(t));
    }
}

std::shared_ptr<SingletonTimer::Timer> SingletonTimer::_AddTimer(float timeDelay, Action action,
                                                                 bool looped, float startTimer,
                                                                 engine::Component* owner) {
    // A finished timer that nobody else holds (nor runs: the pass holds the one it steps) is
    // refilled in place, so the timers added all play long stop allocating once warm; a
    // finished one still held elsewhere gives its slot to a new timer.
    std::shared_ptr<Timer>* slot = nullptr;
    for (auto& held : timers)
        if (held->finished && (!slot || held.use_count() == 1)) {
            slot = &held;
            if (held.use_count() == 1) break;
        }
    std::shared_ptr<Timer> t;
    if (slot && slot->use_count() == 1) {
        t = *slot;
    } else {
        // A timer given up by its holders since it left its slot, or a new one.
        for (auto& spare : spares_)
            if (spare.use_count() == 1) {
                t = std::move(spare);
                spare = std::move(spares_.back());
                spares_.pop_back();
                break;
            }
        if (!t) t = std::make_shared<Timer>();
        if (slot) spares_.push_back(std::move(*slot));
    }
    t->enabled = true;
    t->finished = false;
    t->timer = startTimer;
    t->time = timeDelay;
    t->loop = looped;
    engine::Component* found = engine::Exists(owner) ? owner : nullptr;
    if (!found)
        if (auto* c = dynamic_cast<engine::Component*>(action.targetObject.Get())) found = c;
    t->owner = found;
    if (found)
        t->ownerName = found->GetTypeInfo()->Name();
    else
        t->ownerName = action.TargetText();
    t->callBackAction = std::move(action);
    // Composed only when written: cooldowns and effects add timers during play.
    if (DLog::Writes(DLog::Level::UltraVerbose))
        DLog::Log((found ? t->ownerName : "Unknown (" + t->ownerName + ")") + " has added a timer!",
                  DLog::Level::UltraVerbose, owner, TIMER_TAG);
    if (slot)
        *slot = t;
    else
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
