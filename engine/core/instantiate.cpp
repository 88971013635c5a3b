// Instantiate: copy the hierarchy off-stage, redirect inner references, pose it, then move it into
// its scene, where it wakes.
#include "engine/core/instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/internal/scene_manager_internal.h"

namespace engine {

namespace {

// Deep-copies an object tree in two passes that share one Copy job per call. CopyTree builds the
// objects and records originals with their copies in the map; Run then rewrites references through
// that map, which must be complete first, since a field may point at something copied later. Run
// poses the root and hands the tree to AdoptTemplates, where hooks may run and destroy it, so
// results come back through Ref handles that then read null.
struct Copy {
    std::unordered_map<const Object*, Object*> map;  // original -> copy
    std::vector<GameObject*> created;
    const Component* wanted = nullptr;  // the original whose copy the caller asked for
    Ref<Component> wantedCopy;          // taken before waking, which may destroy it
};

GameObject* CopyTree(const GameObject* src, Transform* parentCopy, Copy& job) {
    const Transform* st = src->transform();
    GameObject* go = GameObject::Create(src->name, Scene(), *st->GetTypeInfo());
    // Recorded before the children are visited, so parents come first, the order AdoptTemplates
    // needs.
    job.created.push_back(go);
    job.map[src] = go;
    job.map[st] = go->transform();
    if (st == job.wanted) job.wantedCopy = go->transform();
    go->layer = src->layer;
    go->tag = src->tag;
    go->SetActive(src->activeSelf());
    CopyFields(*st, *go->transform());
    // False keeps the local pose just copied instead of holding the world pose.
    if (parentCopy) go->transform()->SetParent(parentCopy, false);
    for (Component* c : src->GetAllComponents()) {
        if (c == st || c->IsDestroyed()) continue;
        Component* d = go->AddComponent(*c->GetTypeInfo());
        // With no map entry, references to this component inside the copy keep pointing at the
        // original.
        if (!d) continue;
        d->name = c->name;
        CopyFields(*c, *d);
        job.map[c] = d;
        if (c == job.wanted) job.wantedCopy = d;
    }
    for (int i = 0; i < st->childCount(); ++i) {
        const GameObject* child = st->GetChild(i)->gameObject();
        if (!child->IsDestroyed()) CopyTree(child, go->transform(), job);
    }
    return go;
}

GameObject* Run(const GameObject* original, const detail::InstantiateArgs& a, Copy& job) {
    if (!Exists(original)) {
        Log::Error("Instantiate", "the original is null or destroyed");
        return nullptr;
    }
    GameObject* root = CopyTree(original, nullptr, job);
    root->name = original->name + " (Clone)";
    for (Component* c : root->GetAllComponents()) c->name = root->name;

    for (GameObject* go : job.created)
        WalkFields(*go, [&](FieldSlot& slot) {
            if (!slot.IsReference()) return;
            auto it = job.map.find(slot.ReferenceTarget());
            // A target outside the tree, or null, is not in the map and stays as copied.
            if (it != job.map.end()) slot.SetReferenceTarget(it->second);
        });

    // The pose is final before anything wakes.
    const Transform* ot = original->transform();
    Transform* rt = root->transform();
    Transform* parent = a.parent;
    // False only for a parent with neither a given pose nor worldSpace: the local pose from
    // CopyFields then stands.
    bool world = a.posed || a.worldSpace || !parent;
    Vector3 position = a.posed ? a.position : ot->position();
    Quaternion rotation = a.posed ? a.rotation : ot->rotation();
    if (world) {
        // Turns the world pose into one local to the parent: under an unrotated, unscaled parent
        // at (10, 0, 0), a position of (12, 0, 0) becomes (2, 0, 0).
        rt->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
        rt->SetLocalRotation(parent ? Quaternion::Inverse(parent->rotation()) * rotation
                                    : rotation);
    }

    Scene scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    if (parent && !scene.IsValid()) {
        // Under a template: the copy is a template too and does not wake.
        rt->SetParent(parent, false);
        return root;
    }
    // Reached only without a parent, when there is no valid active scene to hold the copy.
    if (!scene.IsValid()) scene = SceneManager::CreateScene("Untitled");
    Ref<GameObject> made(root);
    SceneManagerInternal::AdoptTemplates({root}, job.created, scene, parent);
    return made.Get();  // null when a hook destroyed the copy while it woke
}

}  // namespace

GameObject* Instantiate(const GameObject* original) {
    Copy job;
    return Run(original, {}, job);
}

GameObject* Instantiate(const GameObject* original, Transform* parent,
                        bool instantiateInWorldSpace) {
    detail::InstantiateArgs a;
    a.parent = parent;
    a.worldSpace = instantiateInWorldSpace;
    Copy job;
    return Run(original, a, job);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    detail::InstantiateArgs a;
    a.parent = parent;
    a.posed = true;
    a.position = position;
    a.rotation = rotation;
    Copy job;
    return Run(original, a, job);
}

Component* detail::InstantiateComponent(const Component* original, const InstantiateArgs& args) {
    // Run checks its original too, but gameObject() is called on this one before that.
    if (!Exists(original)) {
        Log::Error("Instantiate", "the original is null or destroyed");
        return nullptr;
    }
    Copy job;
    job.wanted = original;
    if (!Run(original->gameObject(), args, job)) return nullptr;
    // Null when a hook destroyed the component while its object lived on, or when AddComponent
    // gave no copy of it.
    return job.wantedCopy.Get();
}

}  // namespace engine
