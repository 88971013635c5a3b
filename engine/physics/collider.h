// 3D colliders: box, sphere, capsule and static triangle mesh. A collider on a body's object or
// below it is part of that body; one without a body is static. Shapes scale with the object's
// lossy scale (a sphere by the largest axis, a capsule's radius by the larger of its two cross
// axes). Changes to the fields reach the world before the next step.
#pragma once

#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"

namespace engine {

class Rigidbody;
struct ColliderState;

class Collider : public Behaviour {
    HUSHRUN_TYPE(Collider, Behaviour)

public:
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger*) and pushes nothing.
    bool isTrigger = false;

    // The body this collider is part of, or null when it is static (or not in the world).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the world has it (zero size when not in the world).
    void GetWorldAabb(Vector3& min, Vector3& max) const;
    Bounds bounds() const {
        Vector3 lo, hi;
        GetWorldAabb(lo, hi);
        Bounds b;
        b.SetMinMax(lo, hi);
        return b;
    }
    // The point on the collider nearest to `position` (the position itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<Collider>& b);

    // Internal: the world's record of this collider while it is in the world.
    ColliderState* state() const { return state_; }
    void SetState(ColliderState* s) { state_ = s; }

private:
    ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
    HUSHRUN_TYPE(BoxCollider, Collider)

public:
    Vector3 center;               // local offset of the box's middle
    Vector3 size = Vector3::one;  // local size (scaled by the lossy scale)

    static void Describe(ClassBuilder<BoxCollider>& b);
};

class SphereCollider : public Collider {
    HUSHRUN_TYPE(SphereCollider, Collider)

public:
    Vector3 center;
    float radius = 0.5f;

    static void Describe(ClassBuilder<SphereCollider>& b);
};

class CapsuleCollider : public Collider {
    HUSHRUN_TYPE(CapsuleCollider, Collider)

public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; never less than 2 * radius
    int direction = 1;    // the long axis: 0 x, 1 y, 2 z

    static void Describe(ClassBuilder<CapsuleCollider>& b);
};

// A mesh collider's shape as content holds it: { "vertices": [[x, y, z], ...], "triangles": [...]
// }.
struct MeshColliderShape {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    static void Describe(ClassBuilder<MeshColliderShape>& b);
};

// A static triangle mesh. Triangles wind clockwise seen from their front; rays hit the front only.
// On a body's object it still stays static (a conventional engine wants convex shapes on bodies).
class MeshCollider : public Collider {
    HUSHRUN_TYPE(MeshCollider, Collider)

public:
    // Replaces the mesh: local vertices and three indices per triangle. Out-of-range indices
    // make the mesh empty (and are logged).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Bumped by SetMesh, so the world knows to rebuild.
    int meshVersion() const { return meshVersion_; }

    // In content the mesh is one "mesh" record, so vertices and triangles arrive together.
    static void Describe(ClassBuilder<MeshCollider>& b);

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    int meshVersion_ = 0;
};

}  // namespace engine
