// Collider components: they enter the world when enabled on an active object and leave when
// disabled, deactivated or destroyed.
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace engine {

// Describes the collider types to the content system and ties each collider to the physics world.
// Enabling hands the collider to PhysicsWorld, whose record of it is reached through state_; the
// queries here read shape and body from that record and fall back to simple answers while it is
// null. Mesh data is only checked and stored here, with a version number that marks each
// replacement.
HUSHRUN_REGISTER_TYPE(BoxCollider)
HUSHRUN_REGISTER_TYPE(SphereCollider)
HUSHRUN_REGISTER_TYPE(CapsuleCollider)
HUSHRUN_REGISTER_TYPE(MeshCollider)

namespace {
// The base is not creatable from content, but its fields are part of every collider's.
[[maybe_unused]] const bool colliderDescribed = [] {
    detail::RegisterDescription<Collider>();
    return true;
}();
}  // namespace

void Collider::Describe(ClassBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger);
}

void BoxCollider::Describe(ClassBuilder<BoxCollider>& b) {
    b.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(ClassBuilder<SphereCollider>& b) {
    b.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& b) {
    b.Field("center", &CapsuleCollider::center).Field("radius", &CapsuleCollider::radius);
    b.Field("height", &CapsuleCollider::height).Field("direction", &CapsuleCollider::direction);
}

void MeshColliderShape::Describe(ClassBuilder<MeshColliderShape>& b) {
    b.Field("vertices", &MeshColliderShape::vertices)
        .Field("triangles", &MeshColliderShape::triangles);
}

void MeshCollider::Describe(ClassBuilder<MeshCollider>& b) {
    // One property rather than two fields: loading goes through SetMesh, so indices are checked
    // against the vertices they came with. Reading copies both arrays.
    b.Property(
        "mesh",
        [](const MeshCollider& c) {
            return MeshColliderShape{c.vertices(), c.triangles()};
        },
        [](MeshCollider& c, const MeshColliderShape& s) { c.SetMesh(s.vertices, s.triangles); });
}

Collider::~Collider() {
    // Without the check, destroying a collider that has no record would still call Get(), which
    // creates the world on first use.
    if (state_) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_ && state_->body ? state_->body->owner : nullptr;
}

void Collider::GetWorldAabb(Vector3& min, Vector3& max) const {
    // The fallback box has no size but sits at the object's position, not at the origin.
    if (!state_ || !state_->shape) {
        min = max = transform()->position();
        return;
    }
    btVector3 lo, hi;
    state_->shape->getAabb(PhysicsWorld::ShapePose(*state_), lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    // Out of the world the answer equals that for a point inside, so a distance of zero does not
    // prove contact.
    if (!state_) return position;
    return FromBt(PhysicsWorld::ClosestPoint(*state_, ToBt(position)));
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const int count = static_cast<int>(vertices.size());
    // With 4 vertices the valid indices are 0 to 3; with none, any index is bad.
    const bool badIndex = std::any_of(triangles.begin(), triangles.end(),
                                      [count](int i) { return i < 0 || i >= count; });
    // One fault drops the whole mesh: 7 indices leave a remainder of 1, so even the two complete
    // triangles go.
    if (badIndex || triangles.size() % 3 != 0) {
        Log::Error("MeshCollider", "mesh of '" + gameObject()->name +
                                       "' has a triangle index out of range or an incomplete "
                                       "triangle; using an empty mesh");
        vertices.clear();
        triangles.clear();
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Counts rejected meshes too, so the empty mesh also replaces the earlier one.
    ++meshVersion_;
}

}  // namespace engine
