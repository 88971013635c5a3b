// Strict loading of animator controllers and clips from JSON: every error names the file, the JSON
// pointer and what was expected.
#include "engine/animation/animator_controller.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/file_io.h"
#include "engine/animation/animator.h"
#include "engine/core/content.h"
#include "engine/core/internal/content_internal.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Turns controller and clip JSON into shared, read-only engine objects, stopping at the first
// problem found. Text goes through ParseJson to a tree, which ParseController walks, handing
// inline clips to ParseClip and clip paths to LoadClipFile. Shape and range checks go through a
// Reader, whose Fail throws a ControllerError; Parse and LoadClip catch it and return null with
// the message, and Load returns what Parse gives it. Names become vector indexes as they are read,
// so parameters and states must be read before the transitions that refer to them. Load and
// LoadClipFile each keep a cache by full path that lasts for the run.
struct ControllerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One file being read: knows its name for errors.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // An empty pointer stands for the document's root and is shown as "/". Being noreturn, this
    // lets ParseChannel and ParseMode end in a call to it without returning a value.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
        throw ControllerError(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
    }
    // Hands back the same reference so that a check can wrap a lookup, as ParseController does for
    // "states". The reference points into the parsed tree and is good only while that tree lives.
    const Json& Object(const Json& j, const std::string& at) const {
        if (!j.is_object()) Fail(at, "expected an object");
        return j;
    }
    const Json& Array(const Json& j, const std::string& at) const {
        if (!j.is_array()) Fail(at, "expected an array");
        return j;
    }
    // Refuses keys outside `allowed`.
    void Keys(const Json& j, const std::string& at, std::initializer_list<const char*> allowed) {
        // Needs an object: key() on an array's iterator makes nlohmann throw its own exception
        // type, which Parse and LoadClip do not catch, so callers run Object first. Without this
        // check a misspelt optional key would go unnoticed, for example "durations" leaving a
        // transition at 0 seconds.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) {
                std::string list;
                for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
                Fail(at + "/" + it.key(), "unknown key (expected one of: " + list + ")");
            }
        }
    }
    // Null means the key is absent. A key present with the JSON value null still gives a pointer,
    // so the type check that follows refuses it instead of using the default.
    const Json* Find(const Json& j, const char* key) const {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    const Json& Need(const Json& j, const std::string& at, const char* key) const {
        const Json* v = Find(j, key);
        // The pointer names the object that lacks the key: a third state without a clip is
        // reported at "/states/2", not "/states/2/clip".
        if (!v) Fail(at, std::string("missing key \"") + key + "\"");
        return *v;
    }
    // Within a float's range, so no curve or time turns infinite.
    float Number(const Json& j, const std::string& at) const {
        if (!j.is_number()) Fail(at, "expected a number");
        const double v = j.get<double>();
        // Written as a negated <= so that a NaN, for which the comparison is false, is refused
        // too. The test is made on the double because narrowing a value beyond the float range,
        // such as 1e39, has no defined result.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
            Fail(at, "expected a number within the range of a float");
        return static_cast<float>(v);
    }
    int Integer(const Json& j, const std::string& at) const {
        if (!j.is_number_integer()) Fail(at, "expected an integer");
        // nlohmann stores non-negative parsed integers as unsigned, so each storage kind is
        // compared in its own type. Read as int64_t, 18446744073709551615 would turn into -1 and
        // pass; as uint64_t it is above 2147483647 and fails.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                                   : j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)
            Fail(at, "expected an integer from -2147483648 to 2147483647");
        return j.get<int>();
    }
    bool Bool(const Json& j, const std::string& at) const {
        if (!j.is_boolean()) Fail(at, "expected true or false");
        return j.get<bool>();
    }
    std::string String(const Json& j, const std::string& at) const {
        if (!j.is_string()) Fail(at, "expected a string");
        return j.get<std::string>();
    }
    float NumberOr(const Json& j, const std::string& at, const char* key, float fallback) const {
        const Json* v = Find(j, key);
        return v ? Number(*v, at + "/" + key) : fallback;
    }
    bool BoolOr(const Json& j, const std::string& at, const char* key, bool fallback) const {
        const Json* v = Find(j, key);
        return v ? Bool(*v, at + "/" + key) : fallback;
    }

    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// The file's text, or "" with the reason in error.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    return ReadWholeFile(path, text, error);
}

// The shared strict parse: malformed files are named with the line and column.
Json ParseJson(const std::string& text, const std::string& file) {
    Json j;
    std::vector<ContentError> errors;
    // Only the first error is passed on, which relies on ParseJsonText recording at least one
    // whenever it returns false. Throwing a ControllerError gives syntax errors the same way out
    // as the Reader's checks.
    if (!content_internal::ParseJsonText(text, file, j, errors))
        throw ControllerError(errors.front().ToString());
    return j;
}

// Matches the whole string against the table, case included. A curve drives one axis, so a bone
// that moves along x, y and z takes three curves. A new property needs a row here and a mention in
// the message below, which is written out by hand.
ClipChannel ParseChannel(Reader& r, const Json& j, const std::string& at) {
    static const std::pair<const char*, ClipChannel> names[] = {
        {"localPosition.x", ClipChannel::PositionX}, {"localPosition.y", ClipChannel::PositionY},
        {"localPosition.z", ClipChannel::PositionZ}, {"localEulerAngles.x", ClipChannel::EulerX},
        {"localEulerAngles.y", ClipChannel::EulerY}, {"localEulerAngles.z", ClipChannel::EulerZ},
        {"localScale.x", ClipChannel::ScaleX},       {"localScale.y", ClipChannel::ScaleY},
        {"localScale.z", ClipChannel::ScaleZ},
    };
    std::string s = r.String(j, at);
    for (const auto& [name, channel] : names)
        if (s == name) return channel;
    r.Fail(at,
           "expected a property localPosition.x|y|z, localEulerAngles.x|y|z or localScale.x|y|z, "
           "not \"" +
               s + "\"");
}

AnimationCurve ParseKeys(Reader& r, const Json& j, const std::string& at, bool linear) {
    r.Array(j, at);
    if (j.empty()) r.Fail(at, "expected at least one key");
    AnimationCurve curve;
    float lastTime = -1e30f;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string k = at + "/" + std::to_string(i);
        const Json& key = j[i];
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            r.Fail(k, "expected a key [time, value] or [time, value, inTangent, outTangent]");
        Keyframe f(r.Number(key[0], k + "/0"), r.Number(key[1], k + "/1"));
        // A two-number key keeps the tangents the Keyframe constructor gave it, unless `linear`
        // overwrites them below.
        if (key.size() == 4) {
            f.inTangent = r.Number(key[2], k + "/2");
            f.outTangent = r.Number(key[3], k + "/3");
        }
        // Compared after narrowing to float, so times that differ only as doubles are caught: 0.1
        // and 0.100000001 become the same float and are refused. Strictly rising times keep the
        // slope division below from dividing by zero and let ParseClip take the last key as the
        // latest.
        if (f.time <= lastTime) r.Fail(k + "/0", "expected key times in increasing order");
        lastTime = f.time;
        curve.keys.push_back(f);
    }
    // Straight lines between keys: each side's slope is its segment's.
    if (linear) {
        auto& keys = curve.keys;
        // Keys [0, 0], [0.5, 2], [1, 1] give slopes 2 / 0.5 = 4 and -1 / 0.5 = -2, so the middle
        // key gets inTangent 4 and outTangent -2. Tangents written in the file are overwritten,
        // except the first key's inTangent and the last key's outTangent, which have no segment on
        // their side.
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    }
    return curve;
}

// `at` is the pointer prefix: "" when the clip is a file's root, "/clips/walk" when it sits inside
// a controller. `name` is a fallback (the file stem or the key in "clips") that a "name" key
// replaces; states still find an inline clip by its key, not by that name.
std::shared_ptr<const AnimationClip> ParseClip(Reader& r, const Json& j, const std::string& at,
                                               std::string name) {
    r.Object(j, at);
    r.Keys(j, at, {"name", "length", "loop", "curves", "rootMotion", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (const Json* n = r.Find(j, "name")) clip->name = r.String(*n, at + "/name");
    clip->loop = r.BoolOr(j, at, "loop", false);
    // Tracks the latest key or event time, which becomes the length when the file gives none:
    // curves ending at 0.8 and an event at 1.0 make a clip of 1.0 seconds. Starting at 0 keeps
    // negative key times from counting.
    float latest = 0;
    if (const Json* curves = r.Find(j, "curves")) {
        r.Array(*curves, at + "/curves");
        for (size_t i = 0; i < curves->size(); ++i) {
            std::string c = at + "/curves/" + std::to_string(i);
            const Json& cj = r.Object((*curves)[i], c);
            r.Keys(cj, c, {"path", "property", "keys", "linear"});
            ClipCurve curve;
            if (const Json* p = r.Find(cj, "path")) curve.path = r.String(*p, c + "/path");
            curve.channel = ParseChannel(r, r.Need(cj, c, "property"), c + "/property");
            curve.curve =
                ParseKeys(r, r.Need(cj, c, "keys"), c + "/keys", r.BoolOr(cj, c, "linear", false));
            latest = std::max(latest, curve.curve.keys.back().time);
            clip->curves.push_back(std::move(curve));
        }
    }
    if (const Json* rm = r.Find(j, "rootMotion")) {
        std::string p = at + "/rootMotion";
        r.Object(*rm, p);
        r.Keys(*rm, p, {"turn", "displacement"});
        // An empty rootMotion object is enough to set the flag; the turn is then 0 and the
        // displacement keeps the clip's default.
        clip->hasRootMotion = true;
        clip->rootTurn = r.NumberOr(*rm, p, "turn", 0);
        if (const Json* d = r.Find(*rm, "displacement")) {
            if (!d->is_array() || d->size() != 3) r.Fail(p + "/displacement", "expected [x, y, z]");
            for (int i = 0; i < 3; ++i)
                clip->rootDisplacement[i] = r.Number((*d)[static_cast<size_t>(i)],
                                                     p + "/displacement/" + std::to_string(i));
        }
    }
    if (const Json* events = r.Find(j, "events")) {
        r.Array(*events, at + "/events");
        for (size_t i = 0; i < events->size(); ++i) {
            std::string e = at + "/events/" + std::to_string(i);
            const Json& ej = r.Object((*events)[i], e);
            r.Keys(ej, e, {"time", "function", "int", "float", "string"});
            AnimationEvent ev;
            ev.time = r.Number(r.Need(ej, e, "time"), e + "/time");
            ev.functionName = r.String(r.Need(ej, e, "function"), e + "/function");
            if (ev.functionName.empty()) r.Fail(e + "/function", "expected a method name");
            // Counted because each branch below overwrites `kind`: with both int and string
            // present the event would end up as String and the int would be lost without notice.
            int arguments = 0;
            if (const Json* v = r.Find(ej, "int")) {
                ev.argument.kind = MethodArgument::Kind::Int;
                ev.argument.intValue = r.Integer(*v, e + "/int");
                ++arguments;
            }
            if (const Json* v = r.Find(ej, "float")) {
                ev.argument.kind = MethodArgument::Kind::Float;
                ev.argument.floatValue = r.Number(*v, e + "/float");
                ++arguments;
            }
            if (const Json* v = r.Find(ej, "string")) {
                ev.argument.kind = MethodArgument::Kind::String;
                ev.argument.stringValue = r.String(*v, e + "/string");
                ++arguments;
            }
            if (arguments > 1) r.Fail(e, "expected at most one of int, float, string");
            latest = std::max(latest, ev.time);
            clip->events.push_back(std::move(ev));
        }
    }
    clip->length = latest;
    // An explicit length wins over the derived one, even when it is shorter than the curves. The
    // check after it also stops a clip that gives no length and has only keys at time 0, or only
    // root motion.
    if (const Json* l = r.Find(j, "length")) clip->length = r.Number(*l, at + "/length");
    if (!(clip->length > 0))
        r.Fail(at + "/length", "expected a length above 0 (or keys or events after time 0)");
    // Has to wait until the length is settled, since an explicit one may end before an event: with
    // "length": 1 an event at 1.2 is refused, while one at exactly 1 is kept.
    for (size_t i = 0; i < clip->events.size(); ++i)
        if (clip->events[i].time < 0 || clip->events[i].time > clip->length)
            r.Fail(at + "/events/" + std::to_string(i) + "/time",
                   "expected a time within the clip's length");
    return clip;
}

// `from` reports trouble in reaching the file, so when a controller asks, the message names that
// controller and the state. Trouble inside the file goes through a second Reader, whose pointers
// refer to the clip file itself.
std::shared_ptr<const AnimationClip> LoadClipFile(const std::string& contentPath,
                                                  const std::string& at, Reader& from) {
    // Keyed by the full path, so a clip from another content folder is not taken for this one.
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    const std::string file = Content::FullPath(contentPath);
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string text;
    if (std::string refused = Content::PathError(contentPath); !refused.empty())
        from.Fail(at, refused);
    if (std::string why; !ReadFile(file, text, why))
        from.Fail(at, "clip file \"" + contentPath + "\" cannot be read (" + why + ")");
    Reader r(contentPath);
    auto clip =
        ParseClip(r, ParseJson(text, contentPath), "", content_internal::StemOf(contentPath));
    // Reached only after a successful parse, so a bad clip is read again the next time it is asked
    // for.
    cache[file] = clip;
    return clip;
}

// Checks only that the word is a known mode. Whether it suits the parameter is decided in
// ParseController, where the parameter's type is at hand.
AnimatorConditionMode ParseMode(Reader& r, const Json& j, const std::string& at) {
    static const std::pair<const char*, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    std::string s = r.String(j, at);
    for (const auto& [name, mode] : names)
        if (s == name) return mode;
    r.Fail(at, "expected a mode If, IfNot, Greater, Less, Equals or NotEqual, not \"" + s + "\"");
}

// The result is non-const so that Parse can still fill in the name and path before sharing it as
// const. A failure part way throws, and the half-built controller is released with its shared_ptr.
std::shared_ptr<AnimatorController> ParseController(Reader& r, const Json& root) {
    auto c = std::make_shared<AnimatorController>();
    r.Object(root, "");
    r.Keys(root, "", {"parameters", "clips", "states", "defaultState", "transitions"});
    if (const Json* params = r.Find(root, "parameters")) {
        r.Array(*params, "/parameters");
        for (size_t i = 0; i < params->size(); ++i) {
            std::string at = "/parameters/" + std::to_string(i);
            const Json& pj = r.Object((*params)[i], at);
            r.Keys(pj, at, {"name", "type", "default"});
            AnimatorParameter p;
            p.name = r.String(r.Need(pj, at, "name"), at + "/name");
            // The parameter is appended only after its checks, so this search covers the earlier
            // ones alone. Names must be unique because FindParameter returns the first match, and
            // a second parameter of the same name could not be reached by it.
            if (c->FindParameter(p.name) >= 0) r.Fail(at + "/name", "duplicate parameter name");
            std::string type = r.String(r.Need(pj, at, "type"), at + "/type");
            const Json* d = r.Find(pj, "default");
            if (type == "float") {
                p.type = AnimatorParameterType::Float;
                if (d) p.defaultFloat = r.Number(*d, at + "/default");
            } else if (type == "int") {
                p.type = AnimatorParameterType::Int;
                if (d) p.defaultInt = r.Integer(*d, at + "/default");
            } else if (type == "bool") {
                p.type = AnimatorParameterType::Bool;
                if (d) p.defaultBool = r.Bool(*d, at + "/default");
            } else if (type == "trigger") {
                p.type = AnimatorParameterType::Trigger;
                if (d) r.Fail(at + "/default", "a trigger has no default");
            } else {
                r.Fail(at + "/type", "expected float, int, bool or trigger, not \"" + type + "\"");
            }
            c->parameters.push_back(std::move(p));
        }
    }
    std::map<std::string, int> clipIndex;
    if (const Json* clips = r.Find(root, "clips")) {
        r.Object(*clips, "/clips");
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            // nlohmann::json iterates an object's keys in sorted order, so clip indexes follow the
            // names and not the order in the file. The index is taken before the push, when size()
            // is the slot the clip is about to fill.
            clipIndex[it.key()] = static_cast<int>(c->clips.size());
            c->clips.push_back(ParseClip(r, it.value(), "/clips/" + it.key(), it.key()));
        }
    }
    const Json& states = r.Array(r.Need(root, "", "states"), "/states");
    if (states.empty()) r.Fail("/states", "expected at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = "/states/" + std::to_string(i);
        const Json& sj = r.Object(states[i], at);
        r.Keys(sj, at, {"name", "clip", "speed"});
        AnimatorState s;
        s.name = r.String(r.Need(sj, at, "name"), at + "/name");
        // "AnyState" is reserved because transitions use it as a `from` name; a state called that
        // could not be told apart there.
        if (s.name.empty() || s.name == "AnyState")
            r.Fail(at + "/name", "expected a state name other than \"\" and \"AnyState\"");
        if (c->FindState(s.name) >= 0) r.Fail(at + "/name", "duplicate state name");
        s.nameHash = Animator::StringToHash(s.name);
        std::string clip = r.String(r.Need(sj, at, "clip"), at + "/clip");
        // Inline clips are tried first, so a key in "clips" that ends in .json hides a file of
        // that path. A file path enters clipIndex on first use: if two states name
        // "animation/clips/walk.json", both get the same index and the clip is listed once. The
        // size test refuses a bare ".json".
        if (auto it = clipIndex.find(clip); it != clipIndex.end()) {
            s.clip = it->second;
        } else if (clip.size() > 5 && clip.ends_with(".json")) {
            clipIndex[clip] = s.clip = static_cast<int>(c->clips.size());
            c->clips.push_back(LoadClipFile(clip, at + "/clip", r));
        } else {
            r.Fail(at + "/clip",
                   "expected the name of a clip in \"clips\" or a clip file path, "
                   "not \"" +
                       clip + "\"");
        }
        s.speed = r.NumberOr(sj, at, "speed", 1);
        c->states.push_back(std::move(s));
    }
    // Without this key defaultState stays 0, the first state in the file, which exists because an
    // empty list was refused above.
    if (const Json* d = r.Find(root, "defaultState")) {
        c->defaultState = c->FindState(r.String(*d, "/defaultState"));
        if (c->defaultState < 0) r.Fail("/defaultState", "expected the name of a state");
    }
    std::vector<AnimatorTransition> fromAny, fromStates;
    if (const Json* ts = r.Find(root, "transitions")) {
        r.Array(*ts, "/transitions");
        for (size_t i = 0; i < ts->size(); ++i) {
            std::string at = "/transitions/" + std::to_string(i);
            const Json& tj = r.Object((*ts)[i], at);
            r.Keys(tj, at,
                   {"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
                    "canTransitionToSelf"});
            AnimatorTransition t;
            std::string from = r.String(r.Need(tj, at, "from"), at + "/from");
            // For "AnyState", `from` keeps its default ANY_STATE, which is -1, the same number
            // FindState returns for an unknown name. Without the check inside this branch, a
            // misspelt state name would become a transition from any state.
            if (from != "AnyState") {
                t.from = c->FindState(from);
                if (t.from < 0) r.Fail(at + "/from", "expected a state name or \"AnyState\"");
            }
            t.to = c->FindState(r.String(r.Need(tj, at, "to"), at + "/to"));
            if (t.to < 0) r.Fail(at + "/to", "expected a state name");
            t.hasExitTime = r.BoolOr(tj, at, "hasExitTime", false);
            t.exitTime = r.NumberOr(tj, at, "exitTime", 1);
            if (t.exitTime < 0) r.Fail(at + "/exitTime", "expected a normalised time of 0 or more");
            t.duration = r.NumberOr(tj, at, "duration", 0);
            if (t.duration < 0) r.Fail(at + "/duration", "expected seconds, 0 or more");
            t.canTransitionToSelf = r.BoolOr(tj, at, "canTransitionToSelf", true);
            if (const Json* conds = r.Find(tj, "conditions")) {
                r.Array(*conds, at + "/conditions");
                for (size_t k = 0; k < conds->size(); ++k) {
                    std::string ca = at + "/conditions/" + std::to_string(k);
                    const Json& cj = r.Object((*conds)[k], ca);
                    r.Keys(cj, ca, {"parameter", "mode", "threshold"});
                    AnimatorCondition cond;
                    cond.parameter =
                        c->FindParameter(r.String(r.Need(cj, ca, "parameter"), ca + "/parameter"));
                    if (cond.parameter < 0) r.Fail(ca + "/parameter", "expected a parameter name");
                    cond.mode = ParseMode(r, r.Need(cj, ca, "mode"), ca + "/mode");
                    auto type = c->parameters[static_cast<size_t>(cond.parameter)].type;
                    // The mode must match the parameter's kind: If on a float parameter gives flag
                    // true and boolean false, so it is refused, as is Greater on a trigger.
                    bool flag = cond.mode == AnimatorConditionMode::If ||
                                cond.mode == AnimatorConditionMode::IfNot;
                    bool boolean = type == AnimatorParameterType::Bool ||
                                   type == AnimatorParameterType::Trigger;
                    if (flag != boolean)
                        r.Fail(ca + "/mode", boolean ? "expected If or IfNot for a bool or trigger"
                                                     : "expected Greater, Less, Equals or "
                                                       "NotEqual for a number");
                    // The threshold is read as a float even for an int parameter. Beside If or
                    // IfNot the key is accepted but not read.
                    if (!flag)
                        cond.threshold = r.Number(r.Need(cj, ca, "threshold"), ca + "/threshold");
                    t.conditions.push_back(cond);
                }
            }
            if (!t.hasExitTime && t.conditions.empty())
                r.Fail(at, "expected conditions or an exit time (it would fire every frame)");
            (t.from == AnimatorTransition::ANY_STATE ? fromAny : fromStates)
                .push_back(std::move(t));
        }
    }
    // Splitting into two lists puts any-state transitions first while keeping file order within
    // each group. A file listing idle to walk, AnyState to hit, walk to idle, AnyState to die ends
    // up as hit, die, walk, idle by target.
    c->transitions = std::move(fromAny);
    c->transitions.insert(c->transitions.end(), fromStates.begin(), fromStates.end());
    return c;
}

}  // namespace

// Returns an index into `parameters`, or -1 when no name matches exactly, so callers must test the
// sign before indexing.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text,
                                                                    const std::string& file,
                                                                    std::string& error) {
    // Only ControllerError becomes a null result; other exceptions, such as running out of memory,
    // pass through to the caller. `error` is not cleared on success, so test the pointer, not the
    // string.
    try {
        Reader r(file);
        // The parsed tree is a temporary that lives until this statement ends. That is long enough
        // because String, Number and the other value getters return copies, and the controller
        // keeps no pointer into the tree.
        auto c = ParseController(r, ParseJson(text, file));
        c->path = file;
        c->name = content_internal::StemOf(file);
        return c;
    } catch (const ControllerError& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<const AnimationClip> AnimatorController::LoadClip(const std::string& contentPath,
                                                                  std::string& error) {
    try {
        Reader r(contentPath);
        // Uses the same cache as the clips named by states, so one that a controller has already
        // loaded comes back as the same object without another read.
        return LoadClipFile(contentPath, "", r);
    } catch (const ControllerError& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& contentPath,
                                                                   std::string& error) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string file = Content::FullPath(contentPath);
    // A hit returns before the disk is touched, so edits made to the file during a run are not
    // seen. Content paths that resolve to the same full path share one controller, whose `path` is
    // the spelling used first.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string text;
    if (std::string why; !ReadFile(file, text, why)) {
        std::string refused = Content::PathError(contentPath);
        error = contentPath + ": " +
                (refused.empty() ? "cannot be read (" + why + "; under " + Content::Root() + ")"
                                 : refused);
        return nullptr;
    }
    auto c = Parse(text, contentPath, error);
    // A failed parse is not cached, so a later call reads the file again and can succeed once its
    // content is corrected.
    if (c) cache[file] = c;
    return c;
}

}  // namespace engine
