// MeshFilter (which mesh) and MeshRenderer (draws it with each material as one pass).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter : public Component {
    HUSHRUN_TYPE(MeshFilter, Component)

public:
    std::shared_ptr<Mesh> sharedMesh;
    // This filter's own copy (made on first call), so editing it leaves the shared mesh alone.
    std::shared_ptr<Mesh> mesh();

    // "mesh": the shared mesh (a built-in shape by name).
    static void Describe(ClassBuilder<MeshFilter>& b);

private:
    bool ownsCopy_ = false;
};

class MeshRenderer : public Renderer {
    HUSHRUN_TYPE(MeshRenderer, Renderer)
};

// Draws like a MeshRenderer; skinning is not modelled.
class SkinnedMeshRenderer : public MeshRenderer {
    HUSHRUN_TYPE(SkinnedMeshRenderer, MeshRenderer)

public:
    std::shared_ptr<Mesh> sharedMesh;
    static void Describe(ClassBuilder<SkinnedMeshRenderer>& b);
};

// A game object with a filter, a renderer and a Standard white material (no collider: that is
// the physics module's business).
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "");

}  // namespace engine
