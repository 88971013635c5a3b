// The tween runner (pooled records advanced in the tween pass) and the handle's fluent setters.
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_runner.h"

namespace engine {

namespace {
// After coroutines' bookkeeping subsystems, before anything else that tweens might feed.
constexpr int RUNNER_PRIORITY = 100;

Vector3 V3(const float* f) {
    return {f[0], f[1], f[2]};
}
// Only three of the record's four floats are written, so the fourth stays at the 0 that Create
// gave it.
void Store(float* f, const Vector3& v) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}
// The shorter way from a to b, taking one turn off or on when the difference is above 180.
float ShortWay(float a, float b) {
    float d = b - a;
    // From 350 to 10, d is -340 and becomes 20. A single turn is corrected, so 0 to 720 still
    // leaves 360, and a difference of exactly 180 keeps its sign.
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
// The tweened transform; a value tween's target is any object (or none), never read as one.
Transform* TransformOf(const TweenRecord& r) {
    return r.kind == TweenKind::Value ? nullptr : static_cast<Transform*>(r.target.Get());
}
}  // namespace

// Not a limit: when all 64 are taken, Create adds another record, which then returns to the free
// list like the rest.
constexpr uint32_t PREWARM_RECORDS = 64;

TweenRunner& TweenRunner::Get() {
    static TweenRunner runner;
    return runner;
}

// Takes a free record, resets it and queues it in incoming_. Nothing is read from the target here;
// that waits for Begin, so setters chained onto the handle can still change the delay, relative
// mode and loops.
TweenHandle TweenRunner::Create(TweenKind kind, Object* target, float duration) {
    if (!registered_) {
        Engine::AddSubsystem(this, RUNNER_PRIORITY);
        registered_ = true;
        // Slot 0 holds no record, which lets a default handle with slot 0 stand for "none". It
        // must go in first so that real records start at index 1.
        records_.emplace_back(nullptr);
        // Records for the tweens a screen runs at once, made now rather than when a busy moment
        // (a strike's praise, coins and counter pops together) first needs them.
        records_.reserve(PREWARM_RECORDS + 1);
        free_.reserve(PREWARM_RECORDS);
        for (uint32_t i = 0; i < PREWARM_RECORDS; ++i)
            records_.push_back(std::make_unique<TweenRecord>());
        // Pushed from 64 down to 1, because slots are taken from the back: the first tween gets
        // slot 1.
        for (uint32_t i = PREWARM_RECORDS; i > 0; --i) free_.push_back(i);
        active_.reserve(PREWARM_RECORDS);
        incoming_.reserve(PREWARM_RECORDS);
        scratch_.reserve(PREWARM_RECORDS);
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.push_back(std::make_unique<TweenRecord>());
    }
    // Records are held by pointer, so this reference and the ones Step and Finish keep across
    // callbacks stay valid when a nested Create grows records_.
    TweenRecord& r = *records_[slot];
    r.alive = true;
    // Callbacks, curve keys and path points are not reset here; Recycle has already emptied them.
    // The generation must not be reset, since it is what tells this use of the slot from earlier
    // ones.
    r.started = r.startCalled = r.running = false;
    r.unscaled = r.relative = r.useCurve = r.local = false;
    r.kind = kind;
    r.dims = 3;
    // Bits 0, 1 and 2 stand for x, y and z, so 7 writes all three axes.
    r.axisMask = 7;
    r.ease = Easing::defaultEase;
    r.loopType = LoopType::Restart;
    r.target = Ref<Object>(target);
    // Kept apart from the reference, so that a tween made without a target differs from one whose
    // target has since gone.
    r.hasTarget = target != nullptr;
    r.scene = target ? 0 : SceneManager::GetActiveScene().handle();
    // A negative duration becomes 0, and such a tween finishes in its first step after the delay.
    r.duration = std::max(0.0f, duration);
    r.delayLeft = r.elapsed = 0;
    r.overshoot = Easing::defaultOvershoot;
    r.period = 0;
    r.loops = 1;
    r.loopsDone = 0;
    r.resolution = 10;
    r.vibrato = 10;
    r.elasticity = 1;
    for (int i = 0; i < 4; ++i) r.start[i] = r.end[i] = r.change[i] = 0;
    r.startRotation = Quaternion::identity;
    // Queued rather than put in active_, which a running pass may be walking.
    incoming_.push_back({slot, r.generation});
    ++live_;
    return {slot, r.generation};
}

// Gives null for slot 0, an index out of range, a recycled record, or a slot since reused under a
// newer generation. Handles and list entries both rely on this to notice that their tween has
// ended.
TweenRecord* TweenRunner::Resolve(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= records_.size()) return nullptr;
    TweenRecord* r = records_[slot].get();
    return r->alive && r->generation == generation ? r : nullptr;
}

TweenRecord* TweenRunner::Resolve(const TweenHandle& h) {
    return Resolve(h.slot_, h.generation_);
}

void TweenRunner::Recycle(uint32_t slot) {
    TweenRecord& r = *records_[slot];
    // A second call must do nothing, or the slot would enter the free list twice and two tweens
    // would share one record.
    if (!r.alive) return;
    r.alive = false;
    // From here on, old handles and list entries no longer resolve. Entries in active_ are left in
    // place and swept at the end of the pass.
    ++r.generation;
    r.target.Reset();
    r.get = nullptr;
    r.set = nullptr;
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.curve.keys.clear();
    r.points.clear();
    free_.push_back(slot);
    --live_;
}

// Takes time in seconds, not a fraction. The curve is sampled over 0..1, so 0.25 s of a 0.5 s
// tween reads it at 0.5. At or past the end a curve counts as 1 whatever its last key says, which
// also avoids dividing by a zero duration.
float TweenRunner::EaseOf(const TweenRecord& r, float time) const {
    if (r.useCurve) {
        if (r.duration <= 0.0f || time >= r.duration) return 1.0f;
        return r.curve.Evaluate(time / r.duration);
    }
    return Easing::Evaluate(r.ease, time, r.duration, r.overshoot, r.period);
}

// Captures the start pose and turns the end value into a change per component. It must run once
// per tween, because a relative end is made absolute in place; callers test started first. Returns
// false, with nothing captured, when the target is gone.
bool TweenRunner::Begin(TweenRecord& r) {
    if (TargetGone(r)) return false;
    r.started = true;
    Transform* t = TransformOf(r);
    switch (r.kind) {
        case TweenKind::Value:
            r.get(r.start);
            break;
        case TweenKind::Position:
            Store(r.start, t->position());
            break;
        case TweenKind::LocalPosition:
        case TweenKind::PunchPosition:
            Store(r.start, t->localPosition());
            break;
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            Store(r.start, t->localScale());
            break;
        case TweenKind::Rotation:
            r.startRotation = t->rotation();
            Store(r.start, r.startRotation.eulerAngles());
            break;
        case TweenKind::LocalRotation:
            r.startRotation = t->localRotation();
            Store(r.start, r.startRotation.eulerAngles());
            break;
        // No start vector is needed: the end value stays an amount to turn by, applied on top of
        // the stored rotation.
        case TweenKind::RotateAdd:
        case TweenKind::PunchRotation:
            r.startRotation =
                r.local || r.kind == TweenKind::PunchRotation ? t->localRotation() : t->rotation();
            break;
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            Vector3 here = r.kind == TweenKind::Path ? t->position() : t->localPosition();
            pathPoints_.clear();
            // The path begins where the object stands. When the first point is already that place
            // it is not added again, which would make a first segment without length.
            if (r.points.empty() || r.points.front() != here) pathPoints_.push_back(here);
            pathPoints_.insert(pathPoints_.end(), r.points.begin(), r.points.end());
            r.path.Build(pathPoints_, r.resolution);
            Store(r.start, here);
            break;
        }
    }
    const bool rotation = r.kind == TweenKind::Rotation || r.kind == TweenKind::LocalRotation;
    const bool plain = r.kind == TweenKind::Value || r.kind == TweenKind::Position ||
                       r.kind == TweenKind::LocalPosition || r.kind == TweenKind::Scale || rotation;
    // The other kinds keep their end value as given: an angle to add, a punch, or nothing for a
    // path.
    if (plain) {
        for (int i = 0; i < r.dims; ++i) {
            // With a start of 2 and a relative end of 3, end becomes 5 and change 3. Storing the
            // absolute end lets the last step write it directly.
            if (r.relative) r.end[i] += r.start[i];
            // Going from 350 to 10 degrees gives a change of 20, while end stays 10, the same
            // orientation as the 370 that the steps approach.
            r.change[i] = rotation ? ShortWay(r.start[i], r.end[i]) : r.end[i] - r.start[i];
        }
    }
    return true;
}

// Writes one state to the target. With Exact::None it blends by e, which an overshooting ease may
// take outside 0..1; with Start or End it uses the stored values, so rounding in start + change *
// e can't leave the tween slightly off.
void TweenRunner::Apply(TweenRecord& r, float e, Exact exact) {
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = exact == Exact::End     ? r.end[i]
               : exact == Exact::Start ? r.start[i]
                                       : r.start[i] + r.change[i] * e;
    if (r.kind == TweenKind::Value) {
        r.set(v);
        return;
    }
    Transform* t = TransformOf(r);
    // Axes outside the mask keep the value the transform has right now, not the one at the start,
    // so an x tween and a y tween can run on one object together.
    auto masked = [&](Vector3 current) {
        for (int i = 0; i < 3; ++i)
            if (r.axisMask & (1u << i)) current[i] = v[i];
        return current;
    };
    switch (r.kind) {
        case TweenKind::Value:
            break;
        case TweenKind::Position:
            t->SetPosition(masked(t->position()));
            break;
        case TweenKind::LocalPosition:
            t->SetLocalPosition(masked(t->localPosition()));
            break;
        case TweenKind::Scale:
            t->SetLocalScale(masked(t->localScale()));
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            // The start is written from the saved quaternion, which avoids a round trip through
            // Euler angles.
            Quaternion q = exact == Exact::Start ? r.startRotation : Quaternion::Euler(V3(v));
            if (r.kind == TweenKind::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            break;
        }
        case TweenKind::RotateAdd: {
            float f = exact == Exact::End ? 1.0f : exact == Exact::Start ? 0.0f : e;
            // The angles are scaled before they become a quaternion, which is what allows more
            // than one turn: 720 degrees at f = 0.5 is a full 360, where blending two quaternions
            // would show no movement.
            Quaternion q =
                f == 0.0f ? r.startRotation : r.startRotation * Quaternion::Euler(V3(r.end) * f);
            if (r.local)
                t->SetLocalRotation(q);
            else
                t->SetRotation(q);
            break;
        }
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            // Evaluate clamps its fraction, so an overshooting ease holds at the end of the path
            // instead of running beyond it.
            Vector3 p = exact == Exact::Start ? V3(r.start)
                                              : r.path.Evaluate(exact == Exact::End ? 1.0f : e);
            if (r.kind == TweenKind::Path)
                t->SetPosition(p);
            else
                t->SetLocalPosition(p);
            break;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale:
        case TweenKind::PunchRotation: {
            // A punch rests at both ends, so Start and End alike mean no offset.
            Vector3 offset = exact != Exact::None
                                 ? Vector3::zero
                                 : PunchOffset(V3(r.end), e, r.duration, r.vibrato, r.elasticity);
            if (r.kind == TweenKind::PunchPosition)
                t->SetLocalPosition(V3(r.start) + offset);
            else if (r.kind == TweenKind::PunchScale)
                t->SetLocalScale(V3(r.start) + offset);
            else
                t->SetLocalRotation(exact != Exact::None
                                        ? r.startRotation
                                        : r.startRotation * Quaternion::Euler(offset));
            break;
        }
    }
}

// Ends a live tween: writes its final state, frees the record, then reports completion. Step calls
// it with fromPass true; Kill and Complete pass false, and then neither onStart nor onUpdate is
// called.
void TweenRunner::Finish(uint32_t slot, bool fromPass) {
    TweenRecord& r = *records_[slot];
    // A tween whose target is gone dies silently, even when asked to complete.
    if (TargetGone(r) || (!r.started && !Begin(r))) {
        Recycle(slot);
        return;
    }
    bool backwards;
    // An endless tween ends in the direction of the loop it is in. A finite one uses its last
    // loop, wherever it stands now: yoyo with 2 loops ends at the start, with 3 at the end.
    if (r.loops < 0)
        backwards = r.loopType == LoopType::Yoyo && r.loopsDone % 2 == 1;
    else
        backwards = r.loopType == LoopType::Yoyo && (r.loops - 1) % 2 == 1;
    // Punches and paths end where their last loop ends; a backwards loop ends at the start.
    Apply(r, 1.0f, backwards ? Exact::Start : Exact::End);
    if (fromPass && r.onUpdate) {
        const uint32_t generation = r.generation;
        r.onUpdate();
        // The update callback may have killed this tween, and the slot may already belong to
        // another one.
        if (!Resolve(slot, generation)) return;
    }
    // Moved out first because Recycle clears it. By the time it runs the handle is dead and the
    // slot free, so the callback can start a new tween in the same record.
    TweenCallback<void()> done = std::move(r.onComplete);
    Recycle(slot);
    if (done) done();
}

// Advances one tween by dt: delay, start values, onStart, elapsed time, then the write and
// onUpdate. The order matters, since onStart runs after the start values are read and can't change
// them by moving the target.
void TweenRunner::Step(uint32_t slot, float dt) {
    TweenRecord& r = *records_[slot];
    const uint32_t generation = r.generation;
    if (TargetGone(r)) {
        Recycle(slot);
        return;
    }
    if (!r.running) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0.0f) return;
        // Time beyond the delay goes to the tween: with 0.05 s left and a dt of 0.08, it runs 0.03
        // s this frame. Without a delay, delayLeft becomes -dt and the whole dt comes back.
        dt = -r.delayLeft;
        r.delayLeft = 0;
        r.running = true;
    }
    if (!r.started && !Begin(r)) {
        Recycle(slot);
        return;
    }
    if (!r.startCalled) {
        r.startCalled = true;
        if (r.onStart) {
            r.onStart();
            // The callback may have ended this tween or destroyed its target, so both are checked
            // before the record is used further.
            if (!r.alive || r.generation != generation) return;
            if (TargetGone(r)) {
                Recycle(slot);
                return;
            }
        }
    }
    r.elapsed += dt;
    // One long frame can pass several loops: at a duration of 0.5, an elapsed 1.2 counts two loops
    // and leaves 0.2.
    while (r.elapsed >= r.duration) {
        ++r.loopsDone;
        // A zero duration finishes here even when set to loop forever; subtracting 0 from elapsed
        // would never end the loop.
        if ((r.loops >= 0 && r.loopsDone >= r.loops) || r.duration <= 0.0f) {
            Finish(slot, true);
            return;
        }
        r.elapsed -= r.duration;
    }
    const bool backwards = r.loopType == LoopType::Yoyo && r.loopsDone % 2 == 1;
    // Backwards loops run the same ease with time counted down, so the way back mirrors the way
    // out.
    Apply(r, EaseOf(r, backwards ? r.duration - r.elapsed : r.elapsed), Exact::None);
    if (r.onUpdate) r.onUpdate();
}

void TweenRunner::AdvanceTweens() {
    // Tweens made since the last pass join now; those made during this pass wait for the next.
    active_.insert(active_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
    const float scaled = Time::deltaTime, unscaled = Time::unscaledDeltaTime;
    // Create adds to incoming_, so tweens started by callbacks do not lengthen this walk.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry e = active_[i];
        TweenRecord* r = Resolve(e.slot, e.generation);
        if (!r) continue;
        // The time scale is chosen on each pass, so SetUpdate also takes effect in mid-run.
        Step(e.slot, r->unscaled ? unscaled : scaled);
    }
    // Dead entries are removed together after the walk, which keeps indices steady during it and
    // leaves the rest in creation order.
    std::erase_if(active_, [this](const Entry& e) { return !Resolve(e.slot, e.generation); });
}

// Takes a bare slot and checks no generation. The callers in this file resolve the tween first; a
// stale slot could otherwise end whichever tween now uses it.
void TweenRunner::Kill(uint32_t slot, bool complete) {
    if (complete)
        Finish(slot, false);
    else
        Recycle(slot);
}

void TweenRunner::Complete(uint32_t slot) {
    Finish(slot, false);
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    // Null matches nothing, so tweens made without a target can't be stopped this way.
    if (!target) return 0;
    scratch_.clear();
    // Both lists are searched, because a tween made since the last pass is still in incoming_.
    for (const auto* list : {&active_, &incoming_})
        for (const Entry& e : *list)
            if (TweenRecord* r = Resolve(e.slot, e.generation))
                if (r->hasTarget && r->target.GetEvenIfDestroying() == target)
                    scratch_.push_back(e);
    int count = 0;
    // Completion callbacks may start or kill tweens, so each is looked up again.
    std::vector<Entry> victims;
    // The list is taken out of scratch_, so a completion callback that calls KillTarget again
    // fills a list of its own and leaves this one alone.
    victims.swap(scratch_);
    for (const Entry& e : victims)
        if (Resolve(e.slot, e.generation)) {
            Kill(e.slot, complete);
            ++count;
        }
    victims.clear();
    // Hands the storage back for the next call to reuse.
    scratch_.swap(victims);
    return count;
}

int TweenRunner::KillAll(bool complete) {
    // Works on a copy, so tweens started by completion callbacks are not in it and live on.
    std::vector<Entry> victims(active_);
    victims.insert(victims.end(), incoming_.begin(), incoming_.end());
    int count = 0;
    for (const Entry& e : victims)
        if (Resolve(e.slot, e.generation)) {
            Kill(e.slot, complete);
            ++count;
        }
    return count;
}

bool TweenRunner::IsTweening(const Object* target) const {
    if (!target) return false;
    // Resolve is not const; nothing is changed through this pointer.
    auto* self = const_cast<TweenRunner*>(this);
    for (const auto* list : {&active_, &incoming_})
        for (const Entry& e : *list)
            if (TweenRecord* r = self->Resolve(e.slot, e.generation))
                if (r->hasTarget && r->target.GetEvenIfDestroying() == target) return true;
    return false;
}

// Drops all tweens without callbacks. Counting starts at 1 because slot 0 has no record, and
// Recycle skips those already free. The records stay allocated for later tweens.
void TweenRunner::Reset() {
    // Generations move on, so handles from before the reset stay dead.
    for (size_t i = 1; i < records_.size(); ++i) Recycle(static_cast<uint32_t>(i));
    active_.clear();
    incoming_.clear();
}

// ---- handle ----

namespace {
// Looked up afresh for every handle call, since the record may be recycled and reused between two
// calls.
TweenRecord* R(const TweenHandle& h) {
    return TweenRunner::Get().Resolve(h);
}
}  // namespace

bool TweenHandle::IsActive() const {
    return R(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    TweenRecord* r = R(*this);
    return r && r->running;
}

float TweenHandle::ElapsedPercentage() const {
    TweenRecord* r = R(*this);
    if (!r) return 1.0f;
    if (r->loops < 0 || r->duration <= 0.0f) return 0.0f;
    // With 4 loops of 0.5 s, one done and 0.25 s into the next, this is 0.75 / 2 = 0.375. An
    // endless tween has no total to measure against and reports 0.
    return Mathf::Clamp01((r->loopsDone * r->duration + r->elapsed) / (r->loops * r->duration));
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenRecord* r = R(*this)) {
        r->ease = ease;
        // The last ease set wins: without this, an earlier curve would still be used.
        r->useCurve = false;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (TweenRecord* r = R(*this)) {
        r->ease = ease;
        r->overshoot = overshootOrAmplitude;
        r->period = period;
        r->useCurve = false;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
    if (TweenRecord* r = R(*this)) {
        r->curve.keys = curve.keys;
        r->useCurve = true;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Replaces the delay still left rather than adding to it, and is ignored once the tween runs.
    if (TweenRecord* r = R(*this); r && !r->running) r->delayLeft = seconds;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (TweenRecord* r = R(*this)) {
        // Any negative count means endless, and 0 is raised to 1.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
    if (TweenRecord* r = R(*this)) r->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    // Ignored after the start, when Begin has already worked out the absolute end.
    if (TweenRecord* r = R(*this); r && !r->started) r->relative = relative;
    return *this;
}

TweenHandle TweenHandle::SetTarget(Object* target) const {
    TweenRecord* r = R(*this);
    // Only value tweens accept another object; for the other kinds the target is cast to a
    // Transform.
    if (r && r->kind == TweenKind::Value) {
        r->target = Ref<Object>(target);
        r->hasTarget = target != nullptr;
        if (target) r->scene = 0;
    }
    return *this;
}

TweenHandle TweenHandle::OnStart(TweenCallback<void()> callback) const {
    // Has no effect once the start callback's turn has passed. Like the other two setters, it
    // replaces an earlier callback rather than adding to it.
    if (TweenRecord* r = R(*this)) r->onStart = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(TweenCallback<void()> callback) const {
    if (TweenRecord* r = R(*this)) r->onUpdate = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnComplete(TweenCallback<void()> callback) const {
    if (TweenRecord* r = R(*this)) r->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    // The generation is checked here because the runner is given only the slot.
    if (R(*this)) TweenRunner::Get().Kill(slot_, complete);
}

void TweenHandle::Complete() const {
    if (R(*this)) TweenRunner::Get().Complete(slot_);
}

int Tweens::Kill(const Object* target, bool complete) {
    return TweenRunner::Get().KillTarget(target, complete);
}

int Tweens::KillAll(bool complete) {
    return TweenRunner::Get().KillAll(complete);
}

int Tweens::ActiveCount() {
    return TweenRunner::Get().ActiveCount();
}

bool Tweens::IsTweening(const Object* target) {
    return TweenRunner::Get().IsTweening(target);
}

}  // namespace engine
