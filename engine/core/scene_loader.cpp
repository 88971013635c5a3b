// Building scene and prefab files into detached objects: objects and their components first
// (prefab instances expanded, overrides noted), then every component's fields in file order, so
// "#id" references may point forwards.
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/class_description.h"
#include "engine/core/content.h"
#include "engine/core/internal/content_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"

namespace engine::content_internal {

using Json = nlohmann::json;

namespace {

// The JSON pointer given to the root of each file. DataValue::Root takes its address, so it must
// outlive the values made from it.
const std::string kEmpty;

// Bounds on what one file may expand to: prefab instances nest at most this deep, and a file
// with its prefabs expanded builds at most this many objects. Far beyond any level, and low
// enough that a file doubling itself through its prefabs stops in moments with one error.
constexpr size_t kMaxPrefabDepth = 16;
constexpr size_t kMaxObjects = 200000;

// Fields of one component from one place: its own entry or an override.
struct FieldJob {
    // The job borrows what it points to. `fields` lies inside a parsed document and `file` in the
    // stager's interned paths, so both have to stay alive until RunJobs; `pointer` and `scope` are
    // copies.
    Object* target;
    const Json* fields;
    const std::string* file;
    std::string pointer;
    std::string scope;  // prefix of the ids "#..." resolves against
};

// These characters are separators elsewhere: ':' ends each scope prefix, '#' starts a local
// reference and '/' divides an object id from a component key.
bool IsIdChar(char c) {
    return c != '/' && c != ':' && c != '#';
}

// A component key in overrides and references: "Type" (the first component of that type) or
// "Type[i]" (the i-th, counting from 0 in the object's component order).
struct ComponentKey {
    // A view into the key that was parsed, so the key's string must outlive this struct.
    std::string_view type;
    size_t index = 0;
    bool valid = true;
};

// "Collider[12]" gives type "Collider" and index 12. A key without '[' is taken whole as the type,
// with index 0.
ComponentKey ParseComponentKey(std::string_view key) {
    ComponentKey k{key};
    const size_t open = key.find('[');
    if (open == std::string_view::npos) return k;
    k.type = key.substr(0, open);
    std::string_view digits = key.substr(open + 1);
    // `digits` still holds the closing bracket here, so 2 to 5 characters means one to four
    // digits. The index is at most 9999 and cannot overflow.
    k.valid = !k.type.empty() && digits.size() >= 2 && digits.back() == ']' && digits.size() <= 5;
    digits.remove_suffix(1);
    for (char c : digits) k.valid = k.valid && c >= '0' && c <= '9';
    if (k.valid)
        for (char c : digits) k.index = k.index * 10 + static_cast<size_t>(c - '0');
    return k;
}

// The component a key names on `go`; null with `count` set to how many of the type it has.
Component* FindComponent(const GameObject& go, const ComponentKey& k, size_t& count) {
    // Destroyed components are skipped and take up no index. When nothing is returned the loop has
    // run to its end, so `count` is the full number of that type, which MissingComponent uses to
    // tell a bad index from a missing type.
    count = 0;
    for (Component* c : go.GetAllComponents()) {
        if (c->IsDestroyed() || !c->GetTypeInfo()->IsNamed(k.type)) continue;
        // With index 1, the first match compares 0 and moves on, and the second compares 1 and is
        // returned.
        if (count++ == k.index) return c;
    }
    return nullptr;
}

std::vector<std::string> ComponentNamesOf(const GameObject& go) {
    std::vector<std::string> names;
    for (Component* have : go.GetAllComponents()) names.push_back(have->GetTypeInfo()->Name());
    return names;
}

// Why a component key found nothing on the object `what` describes.
std::string MissingComponent(const GameObject& go, const std::string& what, const std::string& key,
                             const ComponentKey& k, size_t count, std::vector<std::string> known) {
    // The cases go from the key's form to its content: a malformed key, then an index past the
    // end, then a type the object lacks. A count above zero here means the type was right and the
    // index too high: "T[2]" on an object with two T reports T[0] to T[1] as valid.
    if (!k.valid)
        return "'" + key + "' is not a component key: write 'Type' or 'Type[index]' (from 0)";
    const std::string type(k.type);
    if (count > 0)
        return what + " has " + std::to_string(count) + " " + type + ", so '" + key +
               "' is out of range (" +
               (count == 1
                    ? "there is only " + type + "[0]"
                    : "valid: " + type + "[0] to " + type + "[" + std::to_string(count - 1) + "]") +
               ")";
    // `known` may already hold other words the caller accepts, such as the object keys in an
    // override, so the suggestion can come from those too.
    for (std::string& n : ComponentNamesOf(go)) known.push_back(std::move(n));
    return what + " has no component '" + type + "'" + DidYouMean(type, known);
}

// Works in two phases. BuildFile creates the objects, records their ids and queues a FieldJob for
// each set of fields, calling itself through BuildInstance for prefabs. RunJobs then reads the
// fields, passing this object as the ReadContext, so local references come back to ResolveLocal
// and find every id already known.
class Stager : public ReadContext {
public:
    explicit Stager(std::vector<ContentError>& errors) : ReadContext(errors) {}

    Staged staged;
    // Prefab files being built right now, outermost first. It serves to find cycles, to limit the
    // depth and to spell out the chain in errors.
    std::vector<std::string> prefabStack;

    // Builds the entries of one file under `scope`; parentless objects go to fileRoots.
    void BuildFile(const std::string& path, const Json& doc, const std::string& scope,
                   std::vector<GameObject*>& fileRoots);
    // Call this once the outermost BuildFile has returned. Jobs run in the order they were queued:
    // a prefab's own fields come before the overrides of the instance that holds it, so the outer
    // file has the last word.
    void RunJobs() {
        for (const FieldJob& job : jobs_) {
            if (!Exists(job.target)) continue;
            // ResolveLocal is not told which file a reference came from, so the scope is passed to
            // it through this member.
            scope_ = job.scope;
            // The value gets the address of job.pointer, so no job may be added while this loop
            // runs: growing jobs_ would move the strings and break the iteration.
            DataValue fields = DataValue::Root(job.fields, job.file, &job.pointer);
            ReadFields(*job.target, fields, *this);
        }
        scope_.clear();
    }

protected:
    bool ResolveLocal(const DataValue& in, const std::string& ref, const TypeInfo& expected,
                      Object*& out, const TypeInfo*& actual) override;

private:
    // Despite its name, laterIds receives the string ids of the whole file, including those of
    // entries already built.
    void BuildEntry(const DataValue& e, const std::string* file, const std::string& scope,
                    const std::unordered_set<std::string>& laterIds,
                    std::vector<GameObject*>& fileRoots);
    GameObject* BuildPlain(const DataValue& e, const std::string* file, const std::string& scope);
    // Fills `instanceScope` with the prefix under which the prefab's ids are stored;
    // ApplyOverrides needs it to find them.
    GameObject* BuildInstance(const DataValue& e, const std::string& scope,
                              std::string& instanceScope);
    void ApplyObjectKeys(const DataValue& e, GameObject* go);
    void ApplyOverrides(const DataValue& overrides, GameObject* root, const std::string& id,
                        const std::string& prefabPath, const std::string* file,
                        const std::string& scope, const std::string& instanceScope);
    void AddJob(Object* target, const DataValue& fields, const std::string* file,
                const std::string& scope) {
        jobs_.push_back(
            {target, static_cast<const Json*>(fields.RawJson()), file, fields.Pointer(), scope});
    }
    // Lists only the ids of the scope itself, without the prefix. For scope "g1:", the key
    // "g1:arm" gives "arm", while "g1:h:arm" belongs to a nested instance and is left out.
    std::vector<std::string> IdsInScope(const std::string& scope) const {
        std::vector<std::string> out;
        for (auto& [k, v] : objects_)
            if (k.starts_with(scope) && k.find(':', scope.size()) == std::string::npos)
                out.push_back(k.substr(scope.size()));
        return out;
    }
    // Jobs and values keep the returned address. files_ is a deque because adding at its end
    // leaves existing elements where they are, which a vector would not promise.
    const std::string* Intern(const std::string& s) { return &files_.emplace_back(s); }

    // An object "arm" of the staged file is stored as "arm"; one inside the instance "g1" is
    // stored as "g1:arm". The same prefab can therefore be placed many times without its ids
    // clashing.
    std::unordered_map<std::string, GameObject*> objects_;  // scope + id -> object
    std::vector<FieldJob> jobs_;
    std::deque<std::string> files_;
    // Keeps the prefab documents alive, since the queued jobs point into their JSON. The staged
    // file's own document is held by StageFile.
    std::vector<std::shared_ptr<const Json>> docs_;
    std::string scope_;
    int anonymous_ = 0;
    bool stopped_ = false;  // a bound was passed: nothing more of the file is built
    DataValue topEntry_;    // the entry of the staged file being built, where bounds are reported
};

// Only reports: the entry is still built, so one pass can find further errors, and StageFile
// rejects the result at the end.
void CheckKeys(ReadContext& ctx, const DataValue& e, const std::vector<std::string>& allowed,
               const char* what) {
    e.ForEachMember([&](const std::string& key, const DataValue& v) {
        for (const std::string& a : allowed)
            if (a == key) return;
        ctx.Error(v, "unknown key '" + key + "' of " + what + DidYouMean(key, allowed));
    });
}

// Abstract types are left out, so a suggestion is never a type that ComponentType would refuse.
std::vector<std::string> ComponentTypeNames() {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::All())
        if (t->IsA(Component::StaticType()) && !t->IsAbstract()) names.push_back(t->Name());
    return names;
}

// The registered component type an entry names, or null after an error.
const TypeInfo* ComponentType(ReadContext& ctx, const DataValue& typeValue) {
    if (!typeValue.IsString()) {
        ctx.ExpectError(typeValue, "a component type name");
        return nullptr;
    }
    const std::string& name = typeValue.AsString();
    const TypeInfo* t = TypeRegistry::Find(name);
    if (!t) {
        ctx.Error(typeValue,
                  "unknown component type '" + name + "'" + DidYouMean(name, ComponentTypeNames()));
        return nullptr;
    }
    if (!t->IsA(Component::StaticType())) {
        ctx.Error(typeValue, "'" + name + "' is not a component type");
        return nullptr;
    }
    if (t->IsAbstract()) {
        ctx.Error(typeValue, "'" + name + "' cannot be created (it is abstract)");
        return nullptr;
    }
    return t;
}

void Stager::BuildFile(const std::string& path, const Json& doc, const std::string& scope,
                       std::vector<GameObject*>& fileRoots) {
    // The path is copied because jobs queued below still refer to it after this call has returned.
    const std::string* file = Intern(path);
    DataValue root = DataValue::Root(&doc, file, &kEmpty);
    if (!root.IsObject()) {
        ExpectError(root, "an object with an \"objects\" array");
        return;
    }
    CheckKeys(*this, root, {"objects"}, "a scene or prefab file");
    DataValue objects = root.Member("objects");
    if (!objects.IsArray()) {
        // A missing "objects" has no value of its own to point at, so the error is placed on the
        // root.
        ExpectError(objects.IsPresent() ? objects : root, "an \"objects\" array");
        return;
    }
    // Ids defined anywhere in the file, to tell a misplaced parent from a missing one.
    std::unordered_set<std::string> ids;
    // Reads the raw JSON and passes over bad entries in silence; BuildEntry reports them when it
    // reaches them.
    for (const Json& e : doc["objects"])
        if (e.is_object())
            if (auto it = e.find("id"); it != e.end() && it->is_string())
                ids.insert(it->get<std::string>());
    // stopped_ is tested at every level of nesting, so passing a bound inside a prefab also ends
    // the loops of the files around it.
    for (size_t i = 0; i < objects.Size() && !stopped_; ++i) {
        DataValue e = objects.At(i);
        // Set only for the staged file, whose scope is empty. Deep inside a prefab it still names
        // the outer entry that led there.
        if (scope.empty()) topEntry_ = e;
        BuildEntry(e, file, scope, ids, fileRoots);
    }
}

// The order matters. The parent is looked up before this entry's id is stored, the id is stored
// before overrides look for objects, and the overrides come last so that they win over the
// instance's own keys.
void Stager::BuildEntry(const DataValue& e, const std::string* file, const std::string& scope,
                        const std::unordered_set<std::string>& fileIds,
                        std::vector<GameObject*>& fileRoots) {
    if (!e.IsObject()) {
        ExpectError(e, "an object entry");
        return;
    }
    // The presence of "prefab" alone decides the kind of entry, and with it the allowed keys: an
    // instance cannot list components, and a plain object cannot have overrides.
    bool instance = e.Member("prefab").IsPresent();
    if (instance)
        CheckKeys(
            *this, e,
            {"prefab", "id", "name", "layer", "tag", "active", "parent", "transform", "overrides"},
            "a prefab instance");
    else
        CheckKeys(*this, e,
                  {"id", "name", "layer", "tag", "active", "parent", "transform", "components"},
                  "an object");

    std::string id;
    DataValue idValue = e.Member("id");
    if (idValue.IsPresent()) {
        if (!idValue.IsString() || idValue.AsString().empty()) {
            ExpectError(idValue, "an id string");
        } else {
            id = idValue.AsString();
            for (char c : id)
                if (!IsIdChar(c)) {
                    Error(idValue, "an id may not contain '/', ':' or '#'");
                    id.clear();
                    break;
                }
        }
    }
    GameObject* parent = nullptr;
    DataValue parentValue = e.Member("parent");
    // objects_ holds only what has been built so far, so a parent must come earlier in the file.
    // That also rules out parent loops: an entry naming itself is not stored yet and gets the
    // "must come before" error.
    if (parentValue.IsPresent()) {
        if (!parentValue.IsString()) {
            ExpectError(parentValue, "the id of an object earlier in this file");
        } else if (auto it = objects_.find(scope + parentValue.AsString()); it != objects_.end()) {
            parent = it->second;
        } else if (fileIds.count(parentValue.AsString())) {
            Error(parentValue, "parent '" + parentValue.AsString() +
                                   "' must come before its children in the file");
        } else {
            Error(parentValue, "dangling reference: no object with id '" + parentValue.AsString() +
                                   "' in this file" +
                                   DidYouMean(parentValue.AsString(), IdsInScope(scope)));
        }
    }

    std::string instanceScope;
    GameObject* go = instance ? BuildInstance(e, scope, instanceScope) : BuildPlain(e, file, scope);
    if (!go) return;

    if (!id.empty()) {
        // emplace keeps the first object on a duplicate, so references go on resolving to that one
        // while the error is recorded.
        auto [it, inserted] = objects_.emplace(scope + id, go);
        if (!inserted) Error(idValue, "duplicate id '" + id + "'");
    }
    ApplyObjectKeys(e, go);
    // An object whose parent was in error stays a root, so it is cleaned up with the rest.
    if (parent)
        go->transform()->SetParent(parent->transform(), false);
    else
        fileRoots.push_back(go);

    if (instance) {
        DataValue overrides = e.Member("overrides");
        if (overrides.IsPresent())
            ApplyOverrides(overrides, go, id, e.Member("prefab").AsString(), file, scope,
                           instanceScope);
    }
}

// Goes over the components twice. The transform's type must be known when the object is created,
// so the first pass only checks types and the second adds the components.
GameObject* Stager::BuildPlain(const DataValue& e, const std::string* file,
                               const std::string& scope) {
    DataValue components = e.Member("components");
    if (components.IsPresent() && !components.IsArray()) {
        ExpectError(components, "an array of components");
        // Carries on as if no components were listed, so the object still exists for children and
        // references, and they cause no errors of their own.
        components = DataValue();
    }
    // A transform listed among the components (a RectTransform) is the object's transform.
    std::vector<const TypeInfo*> types(components.Size(), nullptr);
    const TypeInfo* transformType = &Transform::StaticType();
    int transformIndex = -1;
    // A rejected component leaves null in its slot, which keeps `types` in step with the array;
    // the second pass skips it.
    for (size_t j = 0; j < components.Size(); ++j) {
        DataValue c = components.At(j);
        if (!c.IsObject()) {
            ExpectError(c, "a component { \"type\": name, \"fields\": { ... } }");
            continue;
        }
        CheckKeys(*this, c, {"type", "fields"}, "a component");
        DataValue typeValue = c.Member("type");
        if (!typeValue.IsPresent()) {
            Error(c, "a component needs a \"type\"");
            continue;
        }
        types[j] = ComponentType(*this, typeValue);
        if (types[j] && types[j]->IsA(Transform::StaticType())) {
            if (transformIndex >= 0) {
                Error(typeValue, "an object has one transform; this one is listed twice");
                types[j] = nullptr;
                continue;
            }
            transformIndex = static_cast<int>(j);
            transformType = types[j];
        }
    }
    // Tested before creating, so exactly kMaxObjects objects can be built and the next one stops
    // the file.
    if (staged.created.size() >= kMaxObjects) {
        std::string chain;
        for (const std::string& s : prefabStack) chain += (chain.empty() ? "" : " -> ") + s;
        Error(topEntry_, "too many objects: with its prefabs expanded this file builds more than " +
                             std::to_string(kMaxObjects) + " objects" +
                             (chain.empty() ? "" : " (stopped inside " + chain + ")"));
        stopped_ = true;
        return nullptr;
    }
    std::string name = "GameObject";
    // A name that is not a string leaves the default here; ApplyObjectKeys reads the key again
    // later.
    if (DataValue n = e.Member("name"); n.IsString()) name = n.AsString();
    // A default Scene is the invalid one with handle 0, so the object starts outside any loaded
    // scene.
    GameObject* go = GameObject::Create(name, Scene(), *transformType);
    // Recorded at once, so DestroyStaged can find the object even if its entry or the prefab
    // around it fails later.
    staged.created.push_back(go);
    for (size_t j = 0; j < components.Size(); ++j) {
        if (!types[j]) continue;
        DataValue c = components.At(j);
        // Create has already made the listed transform, so its fields go to that one instead of a
        // second being added.
        Component* comp =
            static_cast<int>(j) == transformIndex ? go->transform() : go->AddComponent(*types[j]);
        if (!comp) {
            Error(c, "could not add a '" + types[j]->Name() + "'");
            continue;
        }
        DataValue fields = c.Member("fields");
        if (fields.IsPresent()) AddJob(comp, fields, file, scope);
    }
    return go;
}

GameObject* Stager::BuildInstance(const DataValue& e, const std::string& scope,
                                  std::string& instanceScope) {
    DataValue p = e.Member("prefab");
    if (!p.IsString() || !p.AsString().ends_with(".json")) {
        ExpectError(p, "a prefab path such as \"prefabs/guard.json\"");
        return nullptr;
    }
    const std::string& path = p.AsString();
    // Only files still being built are on the stack. Placing the same prefab twice side by side is
    // fine, while a.json holding b.json holding a.json is reported as a cycle.
    for (const std::string& open : prefabStack) {
        if (open != path) continue;
        std::string chain;
        for (const std::string& s : prefabStack) chain += s + " -> ";
        Error(p, "prefab cycle: " + chain + path);
        return nullptr;
    }
    // Sixteen prefab files may be open at once, counting the staged file when it is itself a
    // prefab; a seventeenth is refused. Unlike a cycle, which drops just this entry, this stops
    // the whole build.
    if (prefabStack.size() >= kMaxPrefabDepth) {
        std::string chain;
        for (const std::string& s : prefabStack) chain += s + " -> ";
        Error(topEntry_, "prefabs nested too deep: more than " + std::to_string(kMaxPrefabDepth) +
                             " levels (" + chain + path + ")");
        stopped_ = true;
        return nullptr;
    }
    if (!Content::FileExists(path)) {
        Error(p, Content::MissingMessage(path, "prefab file"));
        return nullptr;
    }
    // Remembered so that a wrong number of roots is reported only if the prefab gave no error of
    // its own, as a broken entry may be what changed the number.
    size_t before = ErrorCount();
    auto doc = ParseFile(path, Errors(), true);
    if (!doc) return nullptr;
    docs_.push_back(doc);
    DataValue idValue = e.Member("id");
    // An instance "g1" in the staged file gets the scope "g1:". One without an id takes the next
    // number, such as "~1:", so that its contents still have a prefix of their own. Nested scopes
    // add up, as in "g1:h:".
    instanceScope =
        scope +
        (idValue.IsString() && !idValue.AsString().empty() ? idValue.AsString()
                                                           : "~" + std::to_string(++anonymous_)) +
        ":";
    prefabStack.push_back(path);
    std::vector<GameObject*> roots;
    BuildFile(path, *doc, instanceScope, roots);
    prefabStack.pop_back();
    // The instance's id, parent and transform all apply to one object, so the prefab must supply
    // exactly one. Objects already built stay in staged.created and are destroyed from there.
    if (roots.size() != 1) {
        if (ErrorCount() == before)
            Error(p, "prefab '" + path + "' must have exactly one root object, it has " +
                         std::to_string(roots.size()));
        return nullptr;
    }
    return roots.front();
}

// Used for an entry's own keys and again for overrides. Only keys that are present change
// anything, so whatever an instance or override leaves out keeps the value from the prefab.
void Stager::ApplyObjectKeys(const DataValue& e, GameObject* go) {
    if (DataValue n = e.Member("name"); n.IsPresent()) {
        std::string name;
        if (Read(n, name)) {
            go->name = name;
            // Components carry the name too, and they have all been added by now, so they are
            // renamed along with the object.
            for (Component* c : go->GetAllComponents()) c->name = name;
        }
    }
    if (DataValue l = e.Member("layer"); l.IsPresent()) {
        if (l.IsInteger() && l.AsInt() >= 0 && l.AsInt() < 32) {
            go->layer = static_cast<int>(l.AsInt());
        } else if (l.IsString()) {
            int layer = LayerMask::NameToLayer(l.AsString());
            if (layer < 0) {
                Error(l, "unknown layer '" + l.AsString() + "'" +
                             DidYouMean(l.AsString(), LayerMask::LayerNames()));
            } else {
                go->layer = layer;
            }
        } else {
            ExpectError(l, "a layer name or a layer number from 0 to 31");
        }
    }
    if (DataValue t = e.Member("tag"); t.IsPresent()) Read(t, go->tag);
    if (DataValue a = e.Member("active"); a.IsPresent()) {
        bool active = true;
        if (Read(a, active)) go->SetActive(active);
    }
    if (DataValue t = e.Member("transform"); t.IsPresent()) {
        if (!t.IsObject()) {
            ExpectError(t, "an object with position, rotation and scale");
            return;
        }
        CheckKeys(*this, t, {"position", "rotation", "scale"}, "a transform");
        Transform* tr = go->transform();
        // `v` serves both position and scale. Each setter runs only if its own key is there and
        // was read, so a bad scale cannot put the position's value in its place.
        Vector3 v;
        Quaternion q;
        if (DataValue m = t.Member("position"); m.IsPresent() && Read(m, v))
            tr->SetLocalPosition(v);
        if (DataValue m = t.Member("rotation"); m.IsPresent() && Read(m, q))
            tr->SetLocalRotation(q);
        if (DataValue m = t.Member("scale"); m.IsPresent() && Read(m, v)) tr->SetLocalScale(v);
    }
}

void Stager::ApplyOverrides(const DataValue& overrides, GameObject* root, const std::string& id,
                            const std::string& prefabPath, const std::string* file,
                            const std::string& scope, const std::string& instanceScope) {
    if (!overrides.IsObject()) {
        ExpectError(overrides, "an object of object ids to their overrides");
        return;
    }
    static const std::vector<std::string> objectKeys = {"name", "layer", "tag", "active",
                                                        "transform"};
    overrides.ForEachMember([&](const std::string& key, const DataValue& o) {
        GameObject* target = nullptr;
        // The instance's own id stands for the prefab's root and is tried first. If the prefab
        // also has an inner object with that id, the key still means the root.
        if (!id.empty() && key == id) {
            target = root;
        } else if (auto it = objects_.find(instanceScope + key); it != objects_.end()) {
            target = it->second;
        } else {
            Error(o, "no object with id '" + key + "' in prefab '" + prefabPath + "'" +
                         DidYouMean(key, IdsInScope(instanceScope)));
            return;
        }
        if (!o.IsObject()) {
            ExpectError(o, "an object of component types (and object keys) to override");
            return;
        }
        o.ForEachMember([&](const std::string& member, const DataValue& v) {
            // Object keys are passed over here and applied by ApplyObjectKeys below. "parent" is
            // not among them, so it is looked up as a component type and an instance cannot move
            // objects about inside its prefab.
            for (const std::string& k : objectKeys)
                if (k == member) return;
            const ComponentKey k = ParseComponentKey(member);
            size_t count = 0;
            Component* c = k.valid ? FindComponent(*target, k, count) : nullptr;
            if (!c) {
                Error(v, MissingComponent(*target,
                                          "object '" + key + "' of prefab '" + prefabPath + "'",
                                          member, k, count, objectKeys));
                return;
            }
            // Passes the scope of the file that wrote the override, not instanceScope, so "#door"
            // in an override means the door in that file and not one inside the prefab.
            AddJob(c, v, file, scope);
        });
        // Gets the whole override entry; the component keys in it are ignored there.
        ApplyObjectKeys(o, target);
    });
}

bool Stager::ResolveLocal(const DataValue& in, const std::string& ref, const TypeInfo& expected,
                          Object*& out, const TypeInfo*& actual) {
    // Drops the leading '#'. "#door/Collider[1]" splits into the id "door" and the key
    // "Collider[1]"; without a slash the whole rest is the id.
    std::string body = ref.substr(1);
    auto slash = body.find('/');
    std::string idPart = body.substr(0, slash);
    std::string typePart = slash == std::string::npos ? "" : body.substr(slash + 1);
    // Since instance contents are stored with their prefix, "#g1:arm" reaches the object "arm"
    // inside the instance "g1" of the same file.
    auto it = objects_.find(scope_ + idPart);
    if (it == objects_.end()) {
        Error(in, "dangling reference '" + ref + "': no object with id '" + idPart +
                      "' in this file" + DidYouMean(idPart, IdsInScope(scope_)));
        return false;
    }
    GameObject* go = it->second;
    if (typePart.empty()) {
        // A bare "#id" gives the object itself wherever the field can hold a GameObject, which
        // includes fields of a base type. Only otherwise is the first component that fits the
        // field chosen.
        if (GameObject::StaticType().IsA(expected)) {
            out = go;
            actual = &GameObject::StaticType();
            return true;
        }
        if (expected.IsA(Component::StaticType())) {
            for (Component* c : go->GetAllComponents())
                if (c->GetTypeInfo()->IsA(expected)) {
                    out = c;
                    actual = c->GetTypeInfo();
                    return true;
                }
            Error(in, "object '" + idPart + "' has no " + expected.Name());
            return false;
        }
        Error(in, "'" + ref + "' is a scene object; expected a " + expected.Name());
        return false;
    }
    const ComponentKey k = ParseComponentKey(typePart);
    size_t count = 0;
    Component* c = k.valid ? FindComponent(*go, k, count) : nullptr;
    if (!c) {
        // No extra words are passed: object keys such as "layer" mean nothing in a reference, so
        // only the object's components are suggested.
        Error(in, MissingComponent(*go, "object '" + idPart + "'", typePart, k, count, {}));
        return false;
    }
    // The key picks a component by its name alone, so its type still has to be checked against
    // what the field expects.
    if (!c->GetTypeInfo()->IsA(expected)) {
        Error(in,
              "'" + ref + "' is a " + c->GetTypeInfo()->Name() + ", expected a " + expected.Name());
        return false;
    }
    out = c;
    actual = c->GetTypeInfo();
    return true;
}

}  // namespace

bool StageFile(const std::string& path, bool isPrefab, Staged& out,
               std::vector<ContentError>& errors) {
    // The list may already hold errors from other files, so success is judged by whether it grew.
    size_t before = errors.size();
    auto doc = ParseFile(path, errors, isPrefab);
    if (!doc) return false;
    Stager st(errors);
    // With its own path on the stack, a prefab that contains itself is caught at the first nested
    // instance.
    if (isPrefab) st.prefabStack.push_back(path);
    std::vector<GameObject*> roots;
    st.BuildFile(path, *doc, "", roots);
    if (isPrefab && roots.size() != 1 && errors.size() == before)
        errors.push_back({path, "/objects",
                          "a prefab must have exactly one root object (one without a "
                          "parent), it has " +
                              std::to_string(roots.size())});
    // Runs even after build errors, so mistakes in the fields are reported in the same attempt.
    st.RunJobs();
    // A prefab placed several times is built anew each time and repeats its errors.
    DropRepeatedErrors(errors, before);
    out.roots = std::move(roots);
    out.created = std::move(st.staged.created);
    // `out` is filled before this test so that DestroyStaged has the objects to clean up. On
    // failure the caller gets empty lists; on success the objects are the caller's to place or
    // destroy.
    if (errors.size() > before) {
        DestroyStaged(out);
        return false;
    }
    return true;
}

void DestroyStaged(Staged& staged) {
    // Newest first, so each root leaves from the end of the store's list.
    std::vector<Ref<GameObject>> all(staged.created.rbegin(), staged.created.rend());
    // Goes through everything created, not just `roots`, because objects of a failed prefab never
    // reach that list. Destroying a root can take its children with it, so the Refs are asked
    // again each time, and objects that still have a parent are left to their root.
    for (auto& r : all)
        if (GameObject* go = r.Get(); go && !go->transform()->parent()) DestroyImmediate(go);
    staged.roots.clear();
    staged.created.clear();
}

}  // namespace engine::content_internal
