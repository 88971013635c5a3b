// Cooldown: the countdown on a timer of the service.
#include "kitbag/runtime/cooldown.h"

namespace kitbag {

Cooldown::Cooldown(float time, engine::Component* owner, bool ready) : time(time), _owner(owner) {
    if (!ready) Set();
}

Cooldown::~Cooldown() {
    // The timer's callback points here; a dying cooldown takes its countdown with it.
    if (_timer) _timer->finished = true;
}

void Cooldown::Set() {
    _ready = false;
    if (_timer && _timer->callBackAction && SingletonTimer::FindTimer(_timer)) {
        _timer->time = time;
        _timer->Reset();
        return;
    }
    _timer = SingletonTimer::AddTimer(
        time,
        SingletonTimer::Action(static_cast<const void*>(this), "Cooldown", [this] { Finished(); }),
        false, 0, _owner.Get());
}

void Cooldown::Finished() {
    _ready = true;
    _timer.reset();
}

void Cooldown::Cancel() {
    if (_timer) {
        _timer->enabled = false;
        _timer->finished = true;
        _timer.reset();
    }
    _ready = false;
}

void Cooldown::Stop() {
    if (_timer) _timer->enabled = false;
}

void Cooldown::Unstop() {
    if (_timer) _timer->enabled = true;
}

bool Cooldown::IsSet() const {
    return _timer && _timer->enabled && _timer->time > 0;
}

float Cooldown::GetReadiness() const {
    // A zero period has nothing to wait for.
    return _timer && _timer->time > 0 ? _timer->timer / _timer->time : 1.0f;
}

}  // namespace kitbag
