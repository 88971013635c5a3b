// Transform math and the hierarchy.
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/internal/lifecycle.h"
#include "engine/core/log.h"

namespace engine {

// Stores each object's placement relative to its parent and works out world values on demand by
// walking up the parent chain, so reads cost more the deeper the object sits. Setters for world
// values convert into the parent's space and write only local fields. The rest edits the tree: a
// transform with a parent is listed in that parent's children_, one without in its scene's roots,
// and SetParent keeps these lists, the scene pointer and the active state in step.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// World is parent * local, so local is the parent's inverse * world; the order matters because
// quaternion products do not commute. Normalising keeps rounding errors from building up.
void Transform::SetRotation(const Quaternion& q) {
    Quaternion n = q.normalized();
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * n).normalized() : n;
}

// Multiplies per axis and ignores rotation, so under a rotated parent with uneven scale it is only
// an approximation. (2, 1, 1) under (3, 1, 1) gives (6, 1, 1).
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetForward(const Vector3& d) {
    // A vector shorter than 1e-5 gives no usable heading, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(d));
}

namespace {
// An axis scaled to zero has no inverse, so it gives 0 instead of infinity or NaN: (6, 4, 5) by
// (2, 0, 1) is (3, 0, 5).
Vector3 DivideScale(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return Vector3(div(v.x, s.x), div(v.y, s.y), div(v.z, s.z));
}
}  // namespace

// Each level applies scale, then rotation, then translation, up to the root.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 out = p;
    for (const Transform* t = this; t; t = t->parent_)
        out = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, out);
    return out;
}

// Undoes TransformPoint from the root down: the recursion brings p into the parent's space, then
// translation, rotation and scale are undone in that order. With position (1, 0, 0), no rotation
// and scale 2, (7, 0, 0) gives (3, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return DivideScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                       localScale_);
}

// Leaves out the translation, so moving any transform in the chain does not change the result;
// scale still changes the length.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 out = v;
    for (const Transform* t = this; t; t = t->parent_)
        out = t->localRotation_ * Vector3::Scale(t->localScale_, out);
    return out;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return DivideScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(const Vector3& d, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // A factor on the right turns about the object's own axes, one on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetRotation(rotation() * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child, which SetParent relies on to refuse self-parenting. Null
// gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

namespace {
// Covers the whole subtree, so no descendant keeps pointing to the old scene. The write to scene_
// is passed in by SetParent, so this helper needs no access to that member.
void MoveToScene(GameObject* go, SceneData* scene, void (*set)(GameObject*, SceneData*)) {
    set(go, scene);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) MoveToScene(t->GetChild(i)->gameObject(), scene, set);
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    // A destruction in progress frees its whole tree: nothing may move into or out of it.
    if (go->IsDestroyed() || (newParent && newParent->gameObject()->IsDestroyed())) {
        Log::Error(
            "Transform",
            "cannot re-parent '" + go->name + "'" +
                (newParent ? " under '" + newParent->gameObject()->name + "'" : std::string()) +
                ": " + (go->IsDestroyed() ? "it" : "the new parent") + " is being destroyed");
        return;
    }
    // Such a move would close a loop, and walks up parent_ would never reach a root.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform", "cannot make '" + go->name + "' a child of itself or of '" +
                                    newParent->gameObject()->name + "', its own descendant");
        return;
    }
    // Read before parent_ changes, since they are computed through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    // The object leaves its old list before it joins the new one, where it becomes the last
    // sibling.
    if (parent_)
        std::erase(parent_->children_, this);
    else
        go->scene_->RemoveRoot(go);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        SceneData* target = newParent->gameObject()->scene_;
        if (target != go->scene_)
            MoveToScene(go, target, [](GameObject* g, SceneData* s) { g->scene_ = s; });
    } else {
        go->scene_->roots.push_back(go);
    }

    // Without this the local values stay and the object takes the same offset under its new
    // parent. Scale is matched per axis: world scale 6 under a parent scale of 2 becomes local 3.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        localScale_ = DivideScale(worldScale, newParent ? newParent->lossyScale() : Vector3::one);
    }
    // Comes last, because the active state depends on the new parent and must be worked out on the
    // finished tree.
    Lifecycle::RefreshActive(go);
}

int Transform::GetSiblingIndex() const {
    auto indexIn = [](const auto& list, auto item) {
        return static_cast<int>(std::find(list.begin(), list.end(), item) - list.begin());
    };
    return parent_ ? indexIn(parent_->children_, this)
                   : indexIn(gameObject()->scene_->roots, gameObject());
}

// The index applies to the list without the item: in A B C, moving A to 1 gives B A C. Negative
// values put it first, too large ones last.
void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(gameObject()->scene_->roots, gameObject());
}

// Follows one exact name per level: "arm/hand" takes the first child named arm, then looks for
// hand among its children only. It does not go back to try a second arm. An empty path gives null,
// and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

}  // namespace engine
