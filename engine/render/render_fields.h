// Field kinds of the render components: built-in meshes by name, materials (inline or a material
// file), sprites by name.
//
// In content files:
//   mesh      "Cube", "Sphere", "Capsule", "Cylinder", "Plane" or "Quad" (the shared built-in
//             shapes), or null. Meshes made in code are written as null.
//   material  a content path of a material file ("materials/floor.json"), loaded once and shared
//             by every renderer that names it while any holds it, or an inline record:
//               { "shader": "Standard", "name": "Floor", "renderQueue": 2000,
//                 "properties": { "_Color": "#808080", "_Glossiness": 0.2,
//                                 "_Count": { "int": 3 }, "_Wind": { "vector": [1, 0, 0, 0] } } }
//             A material file holds that same record. Property values: a number is a float, a
//             colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]) a colour, { "int": n } an int,
//             { "vector": [x, y, z, w] } a vector. Textures are not authored (sprites and fonts
//             bring their own). Shader names must be ones the renderer draws (material.h).
//   sprite    a sprite's name in the SpriteLibrary (its file stem under content/sprites), or null.
#pragma once

#include <memory>
#include <string>

#include "engine/core/class_description.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

class Materials {
public:
    // The material of a material file, shared while anything holds it; null with errors appended
    // when the file is missing or broken.
    static std::shared_ptr<Material> Load(const std::string& path,
                                          std::vector<ContentError>& errors);
    // The content path a material was loaded from; "" for materials made otherwise.
    static std::string PathOf(const Material* m);
    // Reads a material record (see above) into `out`.
    static bool ReadRecord(const DataValue& in, Material& out, ReadContext& ctx);
    static void WriteRecord(const Material& m, DataOut out);
};

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static std::string Expected();
    static bool Read(const DataValue& in, std::shared_ptr<Mesh>& out, ReadContext& ctx);
    static void Write(const std::shared_ptr<Mesh>& v, DataOut out, WriteContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static std::string Expected();
    static bool Read(const DataValue& in, std::shared_ptr<Material>& out, ReadContext& ctx);
    static void Write(const std::shared_ptr<Material>& v, DataOut out, WriteContext& ctx);
};

template <>
struct FieldCodec<Sprite*> {
    static std::string Expected();
    static bool Read(const DataValue& in, Sprite*& out, ReadContext& ctx);
    static void Write(Sprite* v, DataOut out, WriteContext& ctx);
};

}  // namespace engine
