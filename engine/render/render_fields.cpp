// Reading and writing meshes, materials and sprites in content files, and the material file cache.
#include "engine/render/render_fields.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/core/content.h"
#include "engine/core/internal/content_internal.h"

namespace engine {

namespace {

// Translates meshes, materials and sprites between content files and live objects. Built-in meshes
// and sprites are stored by name; a material is either a path to its own file or a record written
// in place. Both material forms go through Materials::ReadRecord, but those loaded from a path are
// also remembered in a weak cache, which lets several fields share one object and lets Write find
// the path again. The codecs' Read functions report problems through the context, return false and
// leave the target as it was; null clears it.
struct PrimitiveName {
    const char* name;
    PrimitiveType type;
};
// These names are the spelling used in files, for reading and writing alike. A built-in shape
// missing from this table can't be read by name and would be written as null.
constexpr std::array<PrimitiveName, 6> kPrimitives{{{"Cube", PrimitiveType::Cube},
                                                    {"Sphere", PrimitiveType::Sphere},
                                                    {"Capsule", PrimitiveType::Capsule},
                                                    {"Cylinder", PrimitiveType::Cylinder},
                                                    {"Plane", PrimitiveType::Plane},
                                                    {"Quad", PrimitiveType::Quad}}};

// A shader name outside this list is an error in a content file, whereas Material itself falls
// back to Standard. A new shader has to be added here before files can use it.
constexpr std::array<const char*, 7> kShaders{"Standard",    "Unlit/Color",       "Unlit/Texture",
                                              "Transparent", "Unlit/Transparent", "SeeThrough",
                                              "Unlit/Cone"};

// Weak, so a material file's material lives only while renderers hold it.
std::unordered_map<std::string, std::weak_ptr<Material>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<Material>> cache;
    return cache;
}

std::vector<std::string> Names(const auto& list) {
    std::vector<std::string> out;
    for (const auto& e : list) {
        // Lets one helper serve both tables: entries with a name member give that, plain strings
        // are taken as they are.
        if constexpr (requires { e.name; })
            out.push_back(e.name);
        else
            out.push_back(e);
    }
    return out;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

bool ReadProperty(const std::string& key, const DataValue& v, Material& m, ReadContext& ctx) {
    // The form of the value picks the property's type. A bare number becomes a float even when it
    // is whole, so 3 is stored with SetFloat and an integer has to be written as { "int": 3 }.
    if (v.IsNumber()) {
        m.SetFloat(key, static_cast<float>(v.AsDouble()));
        return true;
    }
    if (v.IsObject()) {
        // The size check rejects extra members, so { "int": 1, "x": 2 } ends in the error below
        // instead of silently losing x.
        if (DataValue i = v.Member("int"); i.IsPresent() && v.Size() == 1) {
            int n = 0;
            if (!ctx.Read(i, n)) return false;
            m.SetInt(key, n);
            return true;
        }
        if (DataValue vec = v.Member("vector"); vec.IsPresent() && v.Size() == 1) {
            Vector4 x;
            if (!ctx.Read(vec, x)) return false;
            m.SetVector(key, x);
            return true;
        }
        ctx.ExpectError(v,
                        "a property value: a number, a colour, { \"int\": n } or "
                        "{ \"vector\": [x, y, z, w] }");
        return false;
    }
    // Whatever is neither a number nor an object is left to the colour codec, which also reports
    // the error if it doesn't fit.
    Color c;
    if (!ctx.Read(v, c)) return false;
    m.SetColor(key, c);
    return true;
}

}  // namespace

// Fills out as it goes and carries on after an error, so one pass reports as many problems as it
// can. After a false return out may be half filled; the callers here pass a new material and drop
// it on failure. Without a "shader" key the material keeps the shader it came with.
bool Materials::ReadRecord(const DataValue& in, Material& out, ReadContext& ctx) {
    if (!in.IsObject()) {
        ctx.ExpectError(in, "a material { \"shader\": name, \"properties\": { ... } }");
        return false;
    }
    bool ok = true;
    // Used for spelling suggestions; keep it in step with the branches below.
    static const std::vector<std::string> keys = {"shader", "name", "renderQueue", "properties"};
    in.ForEachMember([&](const std::string& key, const DataValue& v) {
        if (key == "shader") {
            std::string shader;
            if (!ctx.Read(v, shader)) {
                ok = false;
                return;
            }
            std::vector<std::string> shaders = Names(kShaders);
            if (std::find(shaders.begin(), shaders.end(), shader) == shaders.end()) {
                std::string near = NearestName(shader, shaders);
                ctx.Error(v, "unknown shader '" + shader + "'" +
                                 (near.empty() ? "" : " (did you mean '" + near + "'?)") +
                                 "; shaders: " + Joined(shaders));
                ok = false;
                return;
            }
            out.SetShader(shader);
        } else if (key == "name") {
            // The read stands left of && so that it still runs, and reports its own errors, when
            // ok is already false.
            ok = ctx.Read(v, out.name) && ok;
        } else if (key == "renderQueue") {
            ok = ctx.Read(v, out.renderQueue) && ok;
        } else if (key == "properties") {
            if (!v.IsObject()) {
                ctx.ExpectError(v, "an object of property names to values");
                ok = false;
                return;
            }
            v.ForEachMember([&](const std::string& name, const DataValue& p) {
                ok = ReadProperty(name, p, out, ctx) && ok;
            });
        } else {
            std::string near = NearestName(key, keys);
            ctx.Error(v, "unknown key '" + key + "' of a material" +
                             (near.empty() ? "" : " (did you mean '" + near + "'?)"));
            ok = false;
        }
    });
    return ok;
}

void Materials::WriteRecord(const Material& m, DataOut out) {
    WriteContext wc;
    out.Member("shader").SetString(m.shaderName());
    if (!m.name.empty()) out.Member("name").SetString(m.name);
    // A negative queue means the shader decides, so it is left out and the default of -1 applies
    // again on reading.
    if (m.renderQueue >= 0) out.Member("renderQueue").SetInt(m.renderQueue);
    if (m.colorProperties().empty() && m.floatProperties().empty() && m.intProperties().empty() &&
        m.vectorProperties().empty())
        return;
    // Reached only when there is a property to write, so a plain material gets no empty
    // "properties" object.
    DataOut props = out.Member("properties");
    for (const auto& [k, c] : m.colorProperties()) FieldCodec<Color>::Write(c, props.Member(k), wc);
    for (const auto& [k, f] : m.floatProperties()) props.Member(k).SetFloat(f);
    // Wrapped as { "int": n } to match ReadProperty; a bare number would come back as a float.
    for (const auto& [k, i] : m.intProperties()) props.Member(k).Member("int").SetInt(i);
    for (const auto& [k, v] : m.vectorProperties())
        FieldCodec<Vector4>::Write(v, props.Member(k).Member("vector"), wc);
}

std::shared_ptr<Material> Materials::Load(const std::string& path,
                                          std::vector<ContentError>& errors) {
    // lock() tests the entry and takes a share in one step. An expired entry falls through, the
    // file is parsed again and the entry is overwritten below.
    if (auto it = Cache().find(path); it != Cache().end())
        if (auto m = it->second.lock()) return m;
    auto doc = content_internal::ParseFile(path, errors, false);
    if (!doc) return nullptr;
    ReadContext ctx(errors);
    static const std::string rootPointer;
    DataValue root = DataValue::Root(doc.get(), &path, &rootPointer);
    auto m = std::make_shared<Material>();
    // Set before ReadRecord, so a "name" in the file replaces the file's stem.
    m->name = content_internal::StemOf(path);
    // A failed material returns before it reaches the cache, so the next Load of this path parses
    // the file again and reports its errors again.
    if (!ReadRecord(root, *m, ctx)) return nullptr;
    Cache()[path] = m;
    return m;
}

std::string Materials::PathOf(const Material* m) {
    if (!m) return "";
    // Expired entries lock to null and m is not null here, so a new material that happens to reuse
    // a freed address is not taken for the old file's.
    for (const auto& [path, weak] : Cache())
        if (auto p = weak.lock(); p.get() == m) return path;
    return "";
}

std::string FieldCodec<std::shared_ptr<Mesh>>::Expected() {
    return "a built-in mesh name (" + Joined(Names(kPrimitives)) + ") or null";
}

bool FieldCodec<std::shared_ptr<Mesh>>::Read(const DataValue& in, std::shared_ptr<Mesh>& out,
                                             ReadContext& ctx) {
    if (in.IsNull()) {
        out.reset();
        return true;
    }
    // Names must match exactly, including case; a near miss goes on to the error with a
    // suggestion.
    if (in.IsString())
        for (const PrimitiveName& p : kPrimitives)
            if (in.AsString() == p.name) {
                out = Mesh::GetPrimitive(p.type);
                return true;
            }
    if (in.IsString()) {
        std::string near = NearestName(in.AsString(), Names(kPrimitives));
        ctx.Error(in, "unknown mesh '" + in.AsString() + "'" +
                          (near.empty() ? "" : " (did you mean '" + near + "'?)") +
                          "; built-in meshes: " + Joined(Names(kPrimitives)));
        return false;
    }
    ctx.ExpectError(in, Expected());
    return false;
}

void FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, DataOut out,
                                              WriteContext&) {
    // Compares by identity, not by content: a copy of the cube, even an unedited one, matches
    // nothing and is written as null. For a mesh that isn't null, the search builds the primitives
    // it passes if they don't exist yet.
    for (const PrimitiveName& p : kPrimitives)
        if (v && v == Mesh::GetPrimitive(p.type)) {
            out.SetString(p.name);
            return;
        }
    out.SetNull();
}

std::string FieldCodec<std::shared_ptr<Material>>::Expected() {
    return "a material: a material file path (\"materials/x.json\") or "
           "{ \"shader\": name, \"properties\": { ... } }";
}

bool FieldCodec<std::shared_ptr<Material>>::Read(const DataValue& in,
                                                 std::shared_ptr<Material>& out, ReadContext& ctx) {
    if (in.IsNull()) {
        out.reset();
        return true;
    }
    if (in.IsString()) {
        const std::string& path = in.AsString();
        if (!path.ends_with(".json") || !Content::FileExists(path)) {
            ctx.Error(in, Content::MissingMessage(path, "material file"));
            return false;
        }
        // Fields naming the same path share one Material while it is alive, so a change made
        // through one shows in the others.
        auto m = Materials::Load(path, ctx.Errors());
        if (!m) return false;
        out = std::move(m);
        return true;
    }
    if (!in.IsObject()) {
        ctx.ExpectError(in, Expected());
        return false;
    }
    // A record written in place makes a separate material for this field. It never enters the
    // cache, so Write finds no path for it and writes it out in full.
    auto m = std::make_shared<Material>();
    if (!Materials::ReadRecord(in, *m, ctx)) return false;
    out = std::move(m);
    return true;
}

void FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, DataOut out,
                                                  WriteContext&) {
    if (!v) {
        out.SetNull();
        return;
    }
    // A material that came from a file is written as its path alone; changes made to it since
    // loading are not part of the output.
    if (std::string path = Materials::PathOf(v.get()); !path.empty()) {
        out.SetString(path);
        return;
    }
    Materials::WriteRecord(*v, out);
}

std::string FieldCodec<Sprite*>::Expected() {
    return "a sprite name (a file stem under sprites/) or null";
}

bool FieldCodec<Sprite*>::Read(const DataValue& in, Sprite*& out, ReadContext& ctx) {
    if (in.IsNull()) {
        out = nullptr;
        return true;
    }
    if (!in.IsString()) {
        ctx.ExpectError(in, Expected());
        return false;
    }
    // out receives the library's own pointer, with no ownership passed along.
    Sprite* s = SpriteLibrary::Find(in.AsString());
    if (!s) {
        ctx.Error(in, "there is no sprite named '" + in.AsString() + "' (looked in " +
                          SpriteLibrary::Folder() + ")");
        return false;
    }
    out = s;
    return true;
}

void FieldCodec<Sprite*>::Write(Sprite* v, DataOut out, WriteContext&) {
    if (v)
        out.SetString(v->name);
    else
        out.SetNull();
}

}  // namespace engine
