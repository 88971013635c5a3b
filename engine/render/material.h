// Material: a shader name and named properties. Renderers hold shared materials (assets); a
// renderer's materials() gives its own copies, made on first call.
//
// Shaders we draw (by name; unknown names fall back to "Standard" with a logged warning):
//   "Standard"            lit by the directional light, ambient and fog; _Color, _MainTex
//   "Unlit/Color"         flat _Color, fogged
//   "Unlit/Texture"       _MainTex times _Color, fogged
//   "Transparent"         lit, alpha blended, drawn back to front after opaque objects
//   "Unlit/Transparent"   unlit, alpha blended, back to front
//   "Unlit/Cone"          unlit, alpha blended, for floor cones whose uv.x is the distance from the
//                         apex over the radius: _Color at the apex, its alpha times _RimAlpha at
//                         the rim; _Bands > 0 draws that many rings across the radius, the gaps
//                         dimmed by _BandContrast (0..1), moving outwards at _BandSpeed radii/s
//                         _LineWidth > 0 (in radii) draws a line of _LineColor along the reach
//                         and a _GapColor with alpha fills the ring gaps with it (the alpha
//                         fading to the rim like _Color's) instead of dimming them
//   "SeeThrough"          the silhouette pass: flat _Color only where the mesh is hidden behind
//                         other geometry (depth test greater, no depth write), blended
// The render queue follows the shader (2000 opaque, 3000 transparent, 3100 see-through) unless
// renderQueue is set explicitly.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vector4.h"

namespace engine {

class Texture2D;

class Material {
public:
    enum class ShaderKind {
        Standard,
        UnlitColor,
        UnlitTexture,
        Transparent,
        UnlitTransparent,
        SeeThrough,
        UnlitCone
    };

    explicit Material(std::string shaderName = "Standard");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    const std::string& shaderName() const { return shaderName_; }
    void SetShader(std::string shaderName);
    ShaderKind shaderKind() const { return kind_; }
    // -1: from the shader.
    int renderQueue = -1;
    int effectiveRenderQueue() const;
    bool isTransparent() const { return effectiveRenderQueue() >= 2500; }

    // "_Color" is the main colour (white when unset).
    Color color() const { return mainColor_; }
    void SetColorMain(const Color& c) { SetColor("_Color", c); }
    Texture2D* mainTexture() const { return GetTexture("_MainTex"); }

    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property, const Color& fallback = Color::clear) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetInt(std::string_view property, int v);
    int GetInt(std::string_view property, int fallback = 0) const;
    void SetVector(std::string_view property, const Vector4& v);
    Vector4 GetVector(std::string_view property, const Vector4& fallback = {}) const;
    // Non-owning: textures are assets that outlive their materials.
    void SetTexture(std::string_view property, Texture2D* texture);
    Texture2D* GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // Every property of a kind by name (writing materials out).
    const std::map<std::string, Color, std::less<>>& colorProperties() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floatProperties() const { return floats_; }
    const std::map<std::string, int, std::less<>>& intProperties() const { return ints_; }
    const std::map<std::string, Vector4, std::less<>>& vectorProperties() const { return vectors_; }

private:
    std::string shaderName_;
    ShaderKind kind_ = ShaderKind::Standard;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Texture2D*, std::less<>> textures_;
    Color mainColor_ = Color::white;  // cached "_Color", read every draw
};

}  // namespace engine
