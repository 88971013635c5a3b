// Renderer: the base of everything drawn in the 3D pass (mesh, sprite, text, line, trail and
// particle renderers), holding materials and the list the render system walks each frame.
// Also the front of the render system: screenshots and the debug-drawing switch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class Camera;
class DrawList;

class Renderer : public Behaviour {
    HUSHRUN_TYPE(Renderer, Behaviour)

public:
    // The assets; replacing the array is how materials are added or removed.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const {
        return sharedMaterials_;
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0];
    }
    // In place, allocating nothing once the list has had the room: one more material at the
    // end, and the list cut to its first `count` (a guard's silhouette coming and going).
    void AddSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterials_.push_back(std::move(m));
        ownsCopies_ = false;
    }
    void TruncateSharedMaterials(size_t count) {
        if (count < sharedMaterials_.size()) sharedMaterials_.resize(count);
        ownsCopies_ = false;
    }
    // In place: `m` at `index`, appended when `index` is the list's length (a save point's
    // button lighting up keeps the rest of its list).
    void SetSharedMaterialAt(size_t index, std::shared_ptr<Material> m) {
        if (index < sharedMaterials_.size())
            sharedMaterials_[index] = std::move(m);
        else if (index == sharedMaterials_.size())
            sharedMaterials_.push_back(std::move(m));
        else
            return;
        ownsCopies_ = false;
    }
    // Room for `count` materials, so adding up to that many later allocates nothing.
    void ReserveSharedMaterials(size_t count) { sharedMaterials_.reserve(count); }
    // In place: a renderer that swaps its one material (a guard's cone turning aggro and calm
    // again) allocates nothing.
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterials_.resize(1);
        sharedMaterials_[0] = std::move(m);
        ownsCopies_ = false;
    }
    // This renderer's own copies: on first call every shared material is copied and the copies
    // replace them, so edits affect this renderer only.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material() {
        auto& m = materials();
        return m.empty() ? nullptr : m[0];
    }
    void SetMaterials(std::vector<std::shared_ptr<Material>> m);

    // Orders transparent drawing within a queue (higher later), like a sorting order.
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // "materials" (the shared materials) and "sortingOrder".
    static void Describe(ClassBuilder<Renderer>& b);

    // Appends this renderer's triangles for `camera` (sprites, text, lines, trails, particles);
    // mesh renderers draw their mesh instead and append nothing.
    virtual void AppendGeometry(DrawList& /*list*/, const Camera& /*camera*/) {}

    // Every enabled renderer on an active object, in enable order.
    static const std::vector<Renderer*>& allEnabled();

    // Renders the main camera's view of this frame offscreen at Screen's size and writes a PNG.
    // Needs a render context (see RenderSystem); false with the reason logged otherwise.
    static bool RenderToPNG(const std::string& path);
    // Debug lines are drawn only while this is on (F1 toggles it in a window).
    static inline bool debugDrawing = true;

private:
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    bool ownsCopies_ = false;
};

}  // namespace engine
