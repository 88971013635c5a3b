// Renderer materials and the list of enabled renderers.
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fields.h"

namespace engine {

HUSHRUN_REGISTER_TYPE(Renderer)
HUSHRUN_REGISTER_TYPE(MeshFilter)
HUSHRUN_REGISTER_TYPE(MeshRenderer)
HUSHRUN_REGISTER_TYPE(SkinnedMeshRenderer)

void Renderer::Describe(ClassBuilder<Renderer>& b) {
    // Goes through the setter and not straight to the field, so materials set this way also clear
    // `ownsCopies_`.
    b.Property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials);
    b.Field("sortingOrder", &Renderer::sortingOrder);
}

void MeshFilter::Describe(ClassBuilder<MeshFilter>& b) {
    b.Field("mesh", &MeshFilter::sharedMesh);
}

void SkinnedMeshRenderer::Describe(ClassBuilder<SkinnedMeshRenderer>& b) {
    b.Field("mesh", &SkinnedMeshRenderer::sharedMesh);
}

namespace {
std::vector<Renderer*>& Enabled() {
    // A function-local static is built on first use, so the list exists whichever file's statics
    // run first.
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

void Renderer::OnEnable() {
    Enabled().push_back(this);
}

void Renderer::OnDisable() {
    // The erase keeps the others in their enable order, which allEnabled() promises.
    std::erase(Enabled(), this);
}

const std::vector<Renderer*>& Renderer::allEnabled() {
    // This is the live list: enabling or disabling a renderer during a walk over it can invalidate
    // the iterators.
    return Enabled();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials_ = std::move(materials);
    ownsCopies_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!ownsCopies_) {
        // Empty slots stay null, so indices still match the mesh passes. Two slots sharing one
        // material end up with two separate copies.
        for (auto& m : sharedMaterials_)
            if (m) m = std::make_shared<Material>(*m);
        ownsCopies_ = true;
    }
    return sharedMaterials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
    sharedMaterials_ = std::move(m);
    // The caller's materials count as this renderer's own, so materials() hands them back without
    // copying.
    ownsCopies_ = true;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!ownsCopy_) {
        // Without a mesh, the first call creates an empty one to fill in.
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        ownsCopy_ = true;
    }
    return sharedMesh;
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name) {
    // Indexed by the enum's value, so the order must follow PrimitiveType.
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject* go = GameObject::Create(name.empty() ? names[static_cast<int>(type)] : name);
    go->AddComponent<MeshFilter>()->sharedMesh = Mesh::GetPrimitive(type);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Standard"));
    return go;
}

}  // namespace engine
