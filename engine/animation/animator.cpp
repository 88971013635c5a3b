// The animator: state machine, pose sampling and cross-fades, root motion, events, and the pass
// that advances every enabled animator.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/class_description.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

// Each enabled animator sits in one shared runner, which advances them once per pass. Setting a
// controller fills the parameter values and binds curve paths to transforms; after that, each step
// moves the clip times, picks a transition, writes the pose, applies root motion and fires events.
// The time spans played in a step are recorded before any state change, and root motion and events
// work from those spans, so the step in which a blend ends still accounts for the clip being left.
HUSHRUN_REGISTER_TYPE(Animator)

void Animator::Describe(ClassBuilder<Animator>& b) {
    b.Field("controllerPath", &Animator::controllerPath).Field("speed", &Animator::speed);
    b.Field("applyRootMotion", &Animator::applyRootMotion);
}

namespace {

// Advances enabled animators in the order they were enabled.
class AnimatorRunner : public Subsystem {
public:
    static AnimatorRunner& Get() {
        static AnimatorRunner runner;
        return runner;
    }
    void Add(Animator* a) {
        if (!registered_) {
            Engine::AddSubsystem(this, 100);
            registered_ = true;
        }
        animators_.push_back(a);
    }
    // While a pass runs, the slot is only nulled: erasing it would shift later animators down and
    // make the index loop skip one. Outside a pass the list is compacted at once.
    void Remove(Animator* a) {
        for (Animator*& slot : animators_)
            if (slot == a) slot = nullptr;  // compacted after the pass
        if (!running_) Compact();
    }
    void AdvanceAnimators() override {
        running_ = true;
        const float dt = Time::deltaTime;
        // The count is taken before the loop, so an animator enabled by an event handler is
        // appended but first advances in the next pass. Indexing also stays valid if that append
        // reallocates the vector.
        const size_t n = animators_.size();
        for (size_t i = 0; i < n; ++i)
            if (Animator* a = animators_[i]) a->Advance(dt);
        running_ = false;
        Compact();
    }
    void Reset() override { animators_.clear(); }

private:
    void Compact() { std::erase(animators_, nullptr); }
    std::vector<Animator*> animators_;
    bool registered_ = false;
    bool running_ = false;
};

}  // namespace

// This is 32-bit FNV-1a. The arithmetic is unsigned so that overflow wraps, and the cast to an
// unsigned byte stops characters above 127 from being sign-extended. The returned int may be
// negative.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::Awake() {
    // A controller set from code before this point wins over the path, and only needs binding to
    // the object. If loading fails, the controller stays null and Advance returns without doing
    // anything.
    if (!controller_ && !controllerPath.empty()) {
        std::string error;
        auto c = AnimatorController::Load(controllerPath, error);
        if (!c) {
            Log::Error("Animator", gameObject()->name + ": " + error);
            return;
        }
        SetController(std::move(c));
    } else if (controller_) {
        Bind();
    }
}

void Animator::OnEnable() {
    AnimatorRunner::Get().Add(this);
}

void Animator::OnDisable() {
    AnimatorRunner::Get().Remove(this);
}

// Replaces the controller and restarts from its default state, dropping any blend and all
// parameter values. Passing null leaves the animator idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    blending_ = false;
    current_ = next_ = Playing{};
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) {
        Value v{};
        switch (p.type) {
            case AnimatorParameterType::Float:
                v.f = p.defaultFloat;
                break;
            case AnimatorParameterType::Int:
                v.i = p.defaultInt;
                break;
            case AnimatorParameterType::Bool:
                v.b = p.defaultBool;
                break;
            case AnimatorParameterType::Trigger:
                v.b = false;
                break;
        }
        // One value is pushed per parameter, in the controller's order, so a parameter index found
        // by name or stored in a condition also indexes this array.
        values_.push_back(v);
    }
    current_.state = controller_->defaultState;
    // Without an object there is no transform to search from; Awake binds in that case.
    if (gameObject()) Bind();
}

// Finds every animated transform once, with its rest pose; curves whose path is missing are
// reported and left out.
void Animator::Bind() {
    bones_.clear();
    curveBones_.clear();
    if (!controller_) return;
    Transform* root = transform();
    for (const auto& clip : controller_->clips) {
        std::vector<int> map;
        for (const ClipCurve& c : clip->curves) {
            Transform* t = c.path.empty() ? root : root->Find(c.path);
            if (!t) {
                Log::Warning("Animator", gameObject()->name + ": clip '" + clip->name +
                                             "' animates '" + c.path +
                                             "', which is not a child here");
                // The -1 keeps the map the same length as the clip's curves, so Sample can use one
                // index for both and skip this entry.
                map.push_back(-1);
                continue;
            }
            int index = -1;
            // A transform animated by several curves or clips gets one shared entry, and its rest
            // pose is read only when it is first found.
            for (size_t b = 0; b < bones_.size(); ++b)
                if (bones_[b].transform.Get() == t) index = static_cast<int>(b);
            if (index < 0) {
                index = static_cast<int>(bones_.size());
                bones_.push_back({Ref<Transform>(t),
                                  {t->localPosition(), t->localEulerAngles(), t->localScale()},
                                  0});
            }
            // Each group of three channels has one bit: position 1, rotation 2, scale 4. EulerY is
            // channel 4, and 4 / 3 = 1, so it sets bit 2. WritePose leaves groups without a bit
            // untouched.
            bones_[static_cast<size_t>(index)].groups |=
                static_cast<uint8_t>(1u << (static_cast<int>(c.channel) / 3));
            map.push_back(index);
        }
        curveBones_.push_back(std::move(map));
    }
    // Sized here because Sample writes by index and does not grow its output.
    poseA_.resize(bones_.size());
    poseB_.resize(bones_.size());
}

// Looks up a parameter for the setters and getters. An unknown name, a wrong type and a missing
// controller all give a warning and -1, on which setters do nothing and getters return zero or
// false. The negative index is tested first, so a null controller is not dereferenced.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* verb) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0 || controller_->parameters[static_cast<size_t>(i)].type != type) {
        Log::Warning("Animator", std::string(verb) + ": " +
                                     (gameObject() ? gameObject()->name : std::string("?")) +
                                     " has no parameter '" + std::string(name) + "' of that type");
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        values_[static_cast<size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)].b = value;
}
// A trigger is a bool that stays set until a transition conditioned on it starts or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
bool Animator::GetTrigger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger, "GetTrigger");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

const AnimationClip& Animator::ClipAt(int clip) const {
    return *controller_->clips[static_cast<size_t>(clip)];
}

const AnimationClip& Animator::ClipOf(int state) const {
    return ClipAt(controller_->states[static_cast<size_t>(state)].clip);
}

float Animator::StateSpeed(int state) const {
    return controller_->states[static_cast<size_t>(state)].speed;
}

// Share of the incoming state: 0 outside a blend, and 0.4 when 0.1 s of a 0.25 s blend has passed.
// A zero duration gives 1 instead of dividing by zero.
float Animator::BlendWeight() const {
    if (!blending_) return 0.0f;
    return blendDuration_ > 0.0f ? Mathf::Clamp01(blendElapsed_ / blendDuration_) : 1.0f;
}

// Jumps straight to a state and cancels any blend; an unknown name warns and changes nothing. The
// start is given in clip lengths, so 0.5 on a 2 s clip means 1 s.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator", "Play: no state '" + std::string(stateName) + "'");
        return;
    }
    blending_ = false;
    current_.state = s;
    // Setting both times alike makes the next step's span begin here, so events before the
    // starting point are not fired.
    current_.time = current_.previous = normalizedTime * ClipOf(s).length;
}

bool Animator::IsInTransition(int) const {
    return blending_;
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorState& s, const AnimationClip& clip, float time) {
    AnimatorStateInfo info;
    info.shortNameHash = s.nameHash;
    info.name = s.name;
    info.length = clip.length;
    // Not wrapped for loops: 3 s into a 2 s clip gives 1.5, so the whole part counts finished
    // loops.
    info.normalizedTime = time / clip.length;
    info.speed = s.speed;
    info.loop = clip.loop;
    return info;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    if (!controller_) return {};
    return InfoOf(controller_->states[static_cast<size_t>(current_.state)], ClipOf(current_.state),
                  current_.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const {
    if (!controller_ || !blending_) return {};
    return InfoOf(controller_->states[static_cast<size_t>(next_.state)], ClipOf(next_.state),
                  next_.time);
}

AnimatorClipInfoList Animator::GetCurrentAnimatorClipInfo(int) const {
    if (!controller_) return {};
    return AnimatorClipInfoList({&ClipOf(current_.state), 1.0f - BlendWeight()});
}

AnimatorClipInfoList Animator::GetNextAnimatorClipInfo(int) const {
    if (!controller_ || !blending_) return {};
    return AnimatorClipInfoList({&ClipOf(next_.state), BlendWeight()});
}

// All conditions must hold, and an empty list holds at once. Triggers are only read here;
// StartTransition clears them, so a transition still waiting for its exit time does not use one
// up.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const auto& p = controller_->parameters[static_cast<size_t>(c.parameter)];
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        float number = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    const AnimationClip& clip = ClipOf(current_.state);
    const float now = current_.time / clip.length;
    // Here the total time played is compared, so an exit time of 1.5 on a looping clip means one
    // and a half loops, and the test stays true afterwards.
    if (!clip.loop || t.exitTime >= 1.0f) return now >= t.exitTime;
    // Once per loop: the fractional exit time was crossed during this step.
    const float before = current_.previous / clip.length;
    // Example with exit time 0.75: a step from 1.70 to 1.80 gives floor(1.05) = 1 against
    // floor(0.95) = 0, so it was crossed. From 1.80 to 1.90 both are 1. The second test covers
    // exit time 0 on the first step, where both floors are 0.
    return std::floor(now - t.exitTime) > std::floor(before - t.exitTime) ||
           (before == 0.0f && now > 0.0f && t.exitTime == 0.0f);
}

void Animator::StartTransition(int index) {
    const AnimatorTransition& t = controller_->transitions[static_cast<size_t>(index)];
    // Only the triggers of the transition being taken are consumed; others stay set for later
    // steps.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)].b = false;
    // A cut replaces the current state at once, and since Advance writes the pose afterwards, the
    // new state shows in this same step.
    if (t.duration <= 0.0f) {
        blending_ = false;
        current_ = Playing{t.to, 0, 0};
        return;
    }
    blending_ = true;
    next_ = Playing{t.to, 0, 0};
    blendElapsed_ = 0;
    blendDuration_ = t.duration;
}

// Runs one step in a fixed order: times, spans, transitions, pose, root motion, events.
// Transitions are judged on the times just advanced, and the pose then shows the state they chose.
void Animator::Advance(float dt) {
    if (!controller_) return;
    dt *= speed;
    spanCount_ = 0;
    current_.previous = current_.time;
    current_.time += dt * StateSpeed(current_.state);
    if (blending_) {
        next_.previous = next_.time;
        next_.time += dt * StateSpeed(next_.state);
        blendElapsed_ += dt;
    }
    const float w = BlendWeight();
    const int currentClip = controller_->states[static_cast<size_t>(current_.state)].clip;
    // Recorded before the current state can be replaced below. When a blend finishes, the clip
    // being left has weight 0 and adds no root motion, but its events in this span still fire.
    spans_[spanCount_++] = {currentClip, current_.previous, current_.time, 1.0f - w};
    if (blending_) {
        const int nextClip = controller_->states[static_cast<size_t>(next_.state)].clip;
        spans_[spanCount_++] = {nextClip, next_.previous, next_.time, w};
        if (blendElapsed_ >= blendDuration_) {
            blending_ = false;
            current_ = next_;
        }
    }
    // No transition starts during a blend, but one may start in the very step that ended it. The
    // list is tried in order and the first match wins, so its order is the priority.
    if (!blending_) {
        const int n = static_cast<int>(controller_->transitions.size());
        for (int i = 0; i < n; ++i) {
            const AnimatorTransition& t = controller_->transitions[static_cast<size_t>(i)];
            if (t.from == AnimatorTransition::ANY_STATE) {
                // Without this test, an any-state transition whose conditions stay true would
                // restart its own state step after step.
                if (t.to == current_.state && !t.canTransitionToSelf) continue;
            } else if (t.from != current_.state) {
                continue;
            }
            if (ConditionsHold(t) && ExitTimeReached(t)) {
                StartTransition(i);
                break;
            }
        }
    }
    WritePose();
    ApplyRootMotion();
    // Events last: a handler may change parameters, play states or destroy this animator.
    const Ref<Animator> self(this);
    const int spans = spanCount_;
    // Copied to locals because a handler may destroy the animator and its members with it.
    const Span copy[2] = {spans_[0], spans_[1]};
    for (int i = 0; i < spans && Exists(self); ++i)
        FireEvents(copy[i].clip, copy[i].from, copy[i].to);
}

void Animator::Sample(int state, float time, std::vector<Pose>& out) const {
    // Starting from the rest pose gives channels without a curve in this clip their bound value,
    // rather than one left over from another clip.
    for (size_t b = 0; b < bones_.size(); ++b) out[b] = bones_[b].rest;
    const int clipIndex = controller_->states[static_cast<size_t>(state)].clip;
    const AnimationClip& clip = ClipAt(clipIndex);
    // A looping clip wraps, and a non-looping one holds its last pose once time runs past the end.
    float t = clip.loop ? Mathf::Repeat(time, clip.length) : Mathf::Min(time, clip.length);
    const std::vector<int>& map = curveBones_[static_cast<size_t>(clipIndex)];
    for (size_t c = 0; c < clip.curves.size(); ++c) {
        if (map[c] < 0) continue;
        const ClipCurve& curve = clip.curves[c];
        Pose& p = out[static_cast<size_t>(map[c])];
        const int channel = static_cast<int>(curve.channel);
        // ScaleY is channel 7: it picks the scale vector, and 7 % 3 = 1 picks y.
        Vector3& group = channel < 3 ? p.position : channel < 6 ? p.euler : p.scale;
        group[channel % 3] = curve.curve.Evaluate(t);
    }
}

void Animator::WritePose() {
    if (bones_.empty()) return;
    Sample(current_.state, current_.time, poseA_);
    const float w = BlendWeight();
    if (blending_) Sample(next_.state, next_.time, poseB_);
    for (size_t b = 0; b < bones_.size(); ++b) {
        Transform* t = bones_[b].transform.Get();
        // A transform may have been destroyed since binding.
        if (!t) continue;
        const Pose& a = poseA_[b];
        const uint8_t groups = bones_[b].groups;
        if (!blending_) {
            if (groups & 1) t->SetLocalPosition(a.position);
            if (groups & 2) t->SetLocalRotation(Quaternion::Euler(a.euler));
            if (groups & 4) t->SetLocalScale(a.scale);
            continue;
        }
        const Pose& n = poseB_[b];
        if (groups & 1) t->SetLocalPosition(Vector3::LerpUnclamped(a.position, n.position, w));
        // Angles become quaternions before mixing, so the blend follows one turn instead of three
        // separate angles.
        if (groups & 2)
            t->SetLocalRotation(
                Quaternion::Slerp(Quaternion::Euler(a.euler), Quaternion::Euler(n.euler), w));
        if (groups & 4) t->SetLocalScale(Vector3::LerpUnclamped(a.scale, n.scale, w));
    }
}

void Animator::ApplyRootMotion() {
    float turn = 0;
    Vector3 local;
    for (int i = 0; i < spanCount_; ++i) {
        const Span& s = spans_[i];
        const AnimationClip& clip = ClipAt(s.clip);
        if (!clip.hasRootMotion) continue;
        // Fraction of the clip's length played in this step; a non-looping clip stops at its end.
        float from = clip.loop ? s.from : Mathf::Min(s.from, clip.length);
        float to = clip.loop ? s.to : Mathf::Min(s.to, clip.length);
        // A clip that turns 90 degrees over 2 s, advanced by 0.1 s at weight 0.5, gives 0.05 * 0.5
        // = 0.025, a turn of 2.25 degrees. During a blend both clips add their share.
        float fraction = (to - from) / clip.length * s.weight;
        turn += clip.rootTurn * fraction;
        local += clip.rootDisplacement * fraction;
    }
    Transform* t = transform();
    deltaRotation_ = Quaternion::AngleAxis(turn, Vector3::up);
    // The displacement uses the rotation held before this step's turn. Both deltas are stored
    // before the check below, so they are up to date even with root motion off.
    deltaPosition_ = t->rotation() * local;
    if (!applyRootMotion || (turn == 0.0f && local == Vector3::zero)) return;
    // A handler takes over the motion completely: the transform is not moved here.
    if (rootMotionHandler) {
        rootMotionHandler(deltaPosition_, deltaRotation_);
        return;
    }
    t->SetPosition(t->position() + deltaPosition_);
    // Multiplying from the left turns the object about world up, whatever its own tilt.
    t->SetRotation(deltaRotation_ * t->rotation());
}

// Fires the events in the span from `from` up to but not including `to`. An event exactly on the
// boundary between two steps therefore fires once, in the later one. A paused or backward step
// fires nothing.
void Animator::FireEvents(int clipIndex, float from, float to) {
    if (!(to > from)) return;
    // The clip belongs to the controller; holding it keeps the clip alive even if a handler swaps
    // controllers.
    std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimationClip& clip = *keep->clips[static_cast<size_t>(clipIndex)];
    const Ref<Animator> self(this);
    for (const AnimationEvent& e : clip.events) {
        float first = e.time;
        float step = clip.loop ? clip.length : 0.0f;
        // Skips to the first repeat not before the span. With length 2, an event at 0.5 and a span
        // from 3.2, ceil(2.7 / 2) = 2 loops are added, giving 4.5. A long step then fires once for
        // each loop it covers.
        if (clip.loop && from > e.time) first += std::ceil((from - e.time) / clip.length) * step;
        for (float at = first; at < to; at += step) {
            // This matters for non-looping clips, whose event time was not moved forward and may
            // lie before the span.
            if (at >= from) {
                GameObject* go = gameObject();
                // Index loop: a handler may add components.
                for (size_t i = 0; i < go->GetAllComponents().size(); ++i) {
                    Component* c = go->GetAllComponents()[i];
                    if (!c->IsDestroyed()) InvokeMethod(*c, e.functionName, e.argument);
                    // Once a handler has destroyed this animator, its object and component list
                    // must not be read again, so the whole walk ends.
                    if (!Exists(self)) return;
                }
            }
            if (step <= 0.0f) break;
        }
    }
}

}  // namespace engine
