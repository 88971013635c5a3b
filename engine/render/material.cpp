// Material properties and shader names.
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// Stores a material's named properties and maps its shader name to a ShaderKind, from which the
// default render queue follows. Colours, floats, ints, vectors and textures live in separate maps,
// all read through Lookup and written through Store. Reading a name that was not set gives the
// caller's fallback, or null for a texture, and adds no entry.
template <class M, class V>
V Lookup(const M& map, std::string_view key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
// Overwrites an existing entry in place; the key is copied into a std::string only when the name
// is new.
template <class M, class V>
void Store(M& map, std::string_view key, const V& value) {
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), value);
    else
        it->second = value;
}
}  // namespace

Material::Material(std::string shaderName) {
    SetShader(std::move(shaderName));
}

// Names must match exactly, including case. An unknown name is kept in shaderName_ while the kind
// falls back to Standard.
void Material::SetShader(std::string shaderName) {
    struct Known {
        const char* name;
        ShaderKind kind;
    };
    static const Known known[] = {
        {"Standard", ShaderKind::Standard},
        {"Unlit/Color", ShaderKind::UnlitColor},
        {"Unlit/Texture", ShaderKind::UnlitTexture},
        {"Transparent", ShaderKind::Transparent},
        {"Unlit/Transparent", ShaderKind::UnlitTransparent},
        {"SeeThrough", ShaderKind::SeeThrough},
        {"Unlit/Cone", ShaderKind::UnlitCone},
    };
    // The parameter is moved from here, so the search and the warning below must read the member.
    shaderName_ = std::move(shaderName);
    for (const Known& k : known) {
        if (shaderName_ == k.name) {
            kind_ = k.kind;
            return;
        }
    }
    Log::Warning("Material", "unknown shader \"" + shaderName_ + "\", drawing it as Standard");
    kind_ = ShaderKind::Standard;
}

// Zero or more is an explicit queue and wins; a negative value means choose by kind. UnlitCone
// with renderQueue -1 gives 3000, with 2500 gives 2500.
int Material::effectiveRenderQueue() const {
    if (renderQueue >= 0) return renderQueue;
    switch (kind_) {
        case ShaderKind::Transparent:
        case ShaderKind::UnlitTransparent:
        case ShaderKind::UnlitCone:
            return 3000;
        case ShaderKind::SeeThrough:
            return 3100;
        default:
            return 2000;
    }
}

void Material::SetColor(std::string_view p, const Color& c) {
    Store(colors_, p, c);
    // mainColor_ mirrors the "_Color" entry, so both must be written together.
    if (p == "_Color") mainColor_ = c;
}
Color Material::GetColor(std::string_view p, const Color& fallback) const {
    return Lookup(colors_, p, fallback);
}
void Material::SetFloat(std::string_view p, float v) {
    Store(floats_, p, v);
}
float Material::GetFloat(std::string_view p, float fallback) const {
    return Lookup(floats_, p, fallback);
}
// Ints and floats do not convert: a value set here is not found by GetFloat under the same name.
void Material::SetInt(std::string_view p, int v) {
    Store(ints_, p, v);
}
int Material::GetInt(std::string_view p, int fallback) const {
    return Lookup(ints_, p, fallback);
}
void Material::SetVector(std::string_view p, const Vector4& v) {
    Store(vectors_, p, v);
}
Vector4 Material::GetVector(std::string_view p, const Vector4& fallback) const {
    return Lookup(vectors_, p, fallback);
}
void Material::SetTexture(std::string_view p, Texture2D* t) {
    Store(textures_, p, t);
}
// Null means either that the name was never set or that null was stored; HasProperty tells them
// apart, as long as no other map holds the name.
Texture2D* Material::GetTexture(std::string_view p) const {
    return Lookup(textures_, p, static_cast<Texture2D*>(nullptr));
}
bool Material::HasProperty(std::string_view p) const {
    return colors_.contains(p) || floats_.contains(p) || ints_.contains(p) ||
           vectors_.contains(p) || textures_.contains(p);
}

}  // namespace engine
