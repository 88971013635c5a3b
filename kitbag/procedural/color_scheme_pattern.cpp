// ColorSchemePattern: data kinds and the per-target writes and reads of its elements.
#include "kitbag/procedural/color_scheme_pattern.h"

#include "engine/core/game_object.h"
#include "engine/render/gradient.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "kitbag/procedural/ref_connector.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Writes and reads single properties of a colour scheme: material properties, components and
// renderer materials reached through a connector, colour and float variables, and global render
// settings. The pattern's targetType picks the destination and each element's own enums narrow it
// down. GetDataType turns that choice into a value kind, which SetData and GetData consult first,
// so SetData refuses a value of another kind. Elements find targetType through their owner link,
// which OnValidate sets; without it they have no kind and do nothing.
HUSHRUN_REGISTER_TYPE(ColorSchemePattern)

namespace {

using TargetType = ColorSchemePattern::TargetType;
using ElementType = ColorSchemePattern::ElementType;
using MaterialDataType = ColorSchemePattern::MaterialDataType;
using MBDataType = ColorSchemePattern::MBDataType;
using MaterialChangeType = ColorSchemePattern::MaterialChangeType;
using RenderSettingsType = ColorSchemePattern::RenderSettingsType;

// Colour, float, int, texture for the first four material data types, -1 otherwise.
int MaterialKind(MaterialDataType t) {
    // A whole material has no kind here and comes out as None. GetDataType answers for it
    // separately when the target is a material; on a connector's materials it stays None, so such
    // an element neither reads nor writes.
    switch (t) {
        case MaterialDataType::ColorData:
            return SchemeValue::Color;
        case MaterialDataType::FloatData:
            return SchemeValue::Float;
        case MaterialDataType::IntegerData:
            return SchemeValue::Int;
        case MaterialDataType::TextureData:
            return SchemeValue::Texture;
        default:
            return SchemeValue::None;
    }
}

void ReportNoParticleSystem(const engine::GameObject* go) {
    DLog::Error("There is no particle system at " + go->name, DLog::Level::Normal, go);
}

// The renderer's first own material becomes m; further ones stay.
void SetOwnMaterial(engine::Renderer* r, const std::shared_ptr<engine::Material>& m) {
    // Works on a copy of the list and hands it back whole: [a, b] becomes [m, b], and an empty
    // list becomes [m].
    std::vector<std::shared_ptr<engine::Material>> mats = r->materials();
    if (mats.empty())
        mats.push_back(m);
    else
        mats[0] = m;
    r->SetMaterials(std::move(mats));
}

}  // namespace

// Follows the same choices as SetData and GetData: targetType first, then the element enum that
// matters for it. A RenderSettings pattern with FogDensity, for example, gives Float, and a
// ColorVariable pattern gives Color whatever the element's enums say. None means that the element
// has nothing to exchange. A new target or element kind needs a case in all three methods.
int ColorSchemePattern::PatternElement::GetDataType() const {
    const ColorSchemePattern* pattern = owner.Get();
    if (!pattern) return SchemeValue::None;
    switch (pattern->targetType) {
        case TargetType::Object_RefConnector:
            // For a connector, elementType decides which of the other enums counts, so settings
            // left in the unused ones have no effect.
            switch (elementType) {
                case ElementType::MaterialData:
                    return MaterialKind(materialDataType);
                case ElementType::ComponentData:
                    if (particleSystemDataType == MBDataType::PS_StartColor)
                        return SchemeValue::Color;
                    if (particleSystemDataType == MBDataType::TR_ColorGradient)
                        return SchemeValue::Gradient;
                    return SchemeValue::None;
                case ElementType::MaterialChange:
                    if (materialChangeType == MaterialChangeType::ChangeMaterial)
                        return SchemeValue::Material;
                    if (materialChangeType == MaterialChangeType::ChangeSprite)
                        return SchemeValue::Sprite;
                    return SchemeValue::None;
            }
            return SchemeValue::None;
        case TargetType::Material:
            // Tested ahead of MaterialKind, which would answer None for a whole material.
            if (materialDataType == MaterialDataType::MaterialData) return SchemeValue::Material;
            return MaterialKind(materialDataType);
        case TargetType::ColorVariable:
            return SchemeValue::Color;
        case TargetType::FloatVariable:
            return SchemeValue::Float;
        case TargetType::RenderSettings:
            switch (renderSettingsType) {
                case RenderSettingsType::SkyColor:
                case RenderSettingsType::EquatorColor:
                case RenderSettingsType::GroundColor:
                case RenderSettingsType::FogColor:
                    return SchemeValue::Color;
                case RenderSettingsType::FogDensity:
                case RenderSettingsType::FogStart:
                case RenderSettingsType::FogEnd:
                    return SchemeValue::Float;
            }
            return SchemeValue::None;
    }
    return SchemeValue::None;
}

// Resolves applyToElement against the connector's scene objects. No connector, an index out of
// range and an empty slot all come back as null, so callers need a single test. With 3 objects the
// indices 0 to 2 are valid; -1 and 3 give null.
engine::GameObject* ColorSchemePattern::PatternElement::SceneObject(
    const RefConnector* connector) const {
    if (!connector || applyToElement < 0 ||
        applyToElement >= static_cast<int>(connector->sceneObjs.size()))
        return nullptr;
    return connector->sceneObjs[static_cast<size_t>(applyToElement)].Get();
}

// Writes one shader property. The caller must have matched data.kind to materialDataType, as
// SetData does, because only the member for that type is read and the kind isn't tested here.
void ColorSchemePattern::PatternElement::SetMaterialData(engine::Material* mat,
                                                         const SchemeValue& data) const {
    if (!mat) return;
    switch (materialDataType) {
        case MaterialDataType::ColorData:
            mat->SetColor(shaderPropertyName, data.color);
            break;
        case MaterialDataType::FloatData:
            mat->SetFloat(shaderPropertyName, data.floatValue);
            break;
        case MaterialDataType::IntegerData:
            mat->SetInt(shaderPropertyName, data.intValue);
            break;
        case MaterialDataType::TextureData:
            mat->SetTexture(shaderPropertyName, data.texture);
            break;
        // A whole material has no single property to write; SetData replaces it itself.
        case MaterialDataType::MaterialData:
            break;
    }
}

// Mirror of SetMaterialData: reads the property named by shaderPropertyName as the type that
// materialDataType selects. A null material or a whole-material element gives an empty value.
SchemeValue ColorSchemePattern::PatternElement::GetMaterialData(const engine::Material* mat) const {
    if (!mat) return {};
    switch (materialDataType) {
        case MaterialDataType::ColorData:
            return SchemeValue::OfColor(mat->GetColor(shaderPropertyName));
        case MaterialDataType::FloatData:
            return SchemeValue::OfFloat(mat->GetFloat(shaderPropertyName));
        case MaterialDataType::IntegerData:
            return SchemeValue::OfInt(mat->GetInt(shaderPropertyName));
        case MaterialDataType::TextureData:
            return SchemeValue::OfTexture(mat->GetTexture(shaderPropertyName));
        case MaterialDataType::MaterialData:
            break;
    }
    return {};
}

// Uses the argument that fits targetType, so the others may be null. When the fitting one is null
// the call changes nothing; render settings need no argument, since they are global.
void ColorSchemePattern::PatternElement::SetData(RefConnector* connector, engine::Material* mat,
                                                 ColorVariable* colVar, FloatVariable* floatVar,
                                                 const SchemeValue& data) const {
    const ColorSchemePattern* pattern = owner.Get();
    // This guard lets the branches below read data's members without checking the kind again. A
    // Float offered to a ColorVariable pattern stops here instead of writing data.color.
    if (!pattern || !data.HasValue() || data.kind != GetDataType()) return;
    const TargetType target = pattern->targetType;
    if (target == TargetType::Material && elementType == ElementType::MaterialData) {
        if (materialDataType == MaterialDataType::MaterialData) {
            if (mat && data.material) {
                // The assignment below would also take over the source's name, so the target's own
                // name is set aside and put back. Copying into the object instead of swapping the
                // pointer lets everything that shares this material show the change.
                std::string keep = mat->name;
                *mat = *data.material;  // its shader and every property
                mat->name = std::move(keep);
            }
        } else {
            SetMaterialData(mat, data);
        }
        return;
    }
    if (target == TargetType::ColorVariable) {
        if (colVar) colVar->SetValue(data.color);
        return;
    }
    if (target == TargetType::FloatVariable) {
        if (floatVar) floatVar->SetValue(data.floatValue);
        return;
    }
    if (target == TargetType::RenderSettings) {
        using RS = engine::RenderSettings;
        // These are static engine settings, so a write is global and not tied to one object.
        switch (renderSettingsType) {
            case RenderSettingsType::SkyColor:
                RS::ambientSkyColor = data.color;
                break;
            case RenderSettingsType::EquatorColor:
                RS::ambientEquatorColor = data.color;
                break;
            case RenderSettingsType::GroundColor:
                RS::ambientGroundColor = data.color;
                break;
            case RenderSettingsType::FogColor:
                RS::fogColor = data.color;
                break;
            case RenderSettingsType::FogDensity:
                RS::fogDensity = data.floatValue;
                break;
            case RenderSettingsType::FogStart:
                RS::fogStartDistance = data.floatValue;
                break;
            case RenderSettingsType::FogEnd:
                RS::fogEndDistance = data.floatValue;
                break;
        }
        return;
    }
    // From here on the connector is the target. applyToElement indexes its materials for
    // MaterialData and its scene objects, through SceneObject, for the other two.
    switch (elementType) {
        case ElementType::MaterialData:
            // The listed material itself is changed, so whatever shares it follows; MaterialChange
            // below gives one object another material instead.
            if (connector && applyToElement >= 0 &&
                applyToElement < static_cast<int>(connector->materials.size()))
                SetMaterialData(connector->materials[static_cast<size_t>(applyToElement)].get(),
                                data);
            return;
        case ElementType::ComponentData: {
            engine::GameObject* go = SceneObject(connector);
            if (!go) return;
            // A missing trail is passed over silently, while a missing particle system is
            // reported. The kind check admits only a gradient for a trail, yet its pointer may
            // still be null.
            if (particleSystemDataType == MBDataType::TR_ColorGradient) {
                if (auto* trail = go->GetComponent<engine::TrailRenderer>(); trail && data.gradient)
                    trail->colorGradient = *data.gradient;
            } else if (auto* ps = go->GetComponent<engine::ParticleSystem>()) {
                ps->startColor = data.color;
            } else {
                ReportNoParticleSystem(go);
            }
            return;
        }
        case ElementType::MaterialChange: {
            engine::GameObject* go = SceneObject(connector);
            if (!go) return;
            auto* sprite = go->GetComponent<engine::SpriteRenderer>();
            if (materialChangeType == MaterialChangeType::ChangeSprite) {
                // An object may carry a sprite renderer and a UI image; whichever is present gets
                // the sprite.
                if (sprite) sprite->sprite = data.sprite;
                if (auto* image = go->GetComponent<engine::Image>()) {
                    // The image doesn't hold the sprite itself but a reference built from its name
                    // and size; GetData goes back through SpriteLibrary by id. No sprite gives an
                    // empty reference.
                    image->sprite = data.sprite
                                        ? engine::SpriteRef{data.sprite->name, data.sprite->size}
                                        : engine::SpriteRef{};
                }
            } else {
                // Each of these renderers found on the object gets the material in its first slot,
                // not just the first one found.
                if (sprite) SetOwnMaterial(sprite, data.material);
                if (auto* mesh = go->GetComponent<engine::MeshRenderer>())
                    SetOwnMaterial(mesh, data.material);
                if (auto* trail = go->GetComponent<engine::TrailRenderer>())
                    SetOwnMaterial(trail, data.material);
            }
            return;
        }
    }
}

// Takes the same route as SetData and returns the current value tagged with its kind, or an empty
// value when the target is missing or the element has no kind.
SchemeValue ColorSchemePattern::PatternElement::GetData(RefConnector* connector,
                                                        engine::Material* mat,
                                                        ColorVariable* colVar,
                                                        FloatVariable* floatVar) const {
    const ColorSchemePattern* pattern = owner.Get();
    if (!pattern || GetDataType() == SchemeValue::None) return {};
    const TargetType target = pattern->targetType;
    if (target == TargetType::Material && elementType == ElementType::MaterialData)
        return GetMaterialData(mat);  // a whole material gives no value
    if (target == TargetType::ColorVariable)
        return colVar ? SchemeValue::OfColor(colVar->Value()) : SchemeValue{};
    if (target == TargetType::FloatVariable)
        return floatVar ? SchemeValue::OfFloat(floatVar->Value()) : SchemeValue{};
    if (target == TargetType::RenderSettings) {
        using RS = engine::RenderSettings;
        switch (renderSettingsType) {
            case RenderSettingsType::SkyColor:
                return SchemeValue::OfColor(RS::ambientSkyColor);
            case RenderSettingsType::EquatorColor:
                return SchemeValue::OfColor(RS::ambientEquatorColor);
            case RenderSettingsType::GroundColor:
                return SchemeValue::OfColor(RS::ambientGroundColor);
            case RenderSettingsType::FogColor:
                return SchemeValue::OfColor(RS::fogColor);
            case RenderSettingsType::FogDensity:
                return SchemeValue::OfFloat(RS::fogDensity);
            case RenderSettingsType::FogStart:
                return SchemeValue::OfFloat(RS::fogStartDistance);
            case RenderSettingsType::FogEnd:
                return SchemeValue::OfFloat(RS::fogEndDistance);
        }
        return {};
    }
    switch (elementType) {
        case ElementType::MaterialData:
            if (connector && applyToElement >= 0 &&
                applyToElement < static_cast<int>(connector->materials.size()))
                return GetMaterialData(
                    connector->materials[static_cast<size_t>(applyToElement)].get());
            return {};
        case ElementType::ComponentData: {
            engine::GameObject* go = SceneObject(connector);
            if (!go) return {};
            if (particleSystemDataType == MBDataType::TR_ColorGradient) {
                auto* trail = go->GetComponent<engine::TrailRenderer>();
                // The value is built from the address of the trail's own gradient, not from a copy
                // made here.
                return trail ? SchemeValue::OfGradient(&trail->colorGradient) : SchemeValue{};
            }
            if (auto* ps = go->GetComponent<engine::ParticleSystem>())
                return SchemeValue::OfColor(ps->startColor);
            ReportNoParticleSystem(go);
            return {};
        }
        case ElementType::MaterialChange: {
            engine::GameObject* go = SceneObject(connector);
            if (!go) return {};
            auto* sprite = go->GetComponent<engine::SpriteRenderer>();
            if (materialChangeType == MaterialChangeType::ChangeSprite) {
                // A sprite renderer wins over an image when the object has both.
                if (sprite) return SchemeValue::OfSprite(sprite->sprite);
                // The image holds only a reference, so the sprite has to be looked up in the
                // library by its id.
                if (auto* image = go->GetComponent<engine::Image>())
                    return SchemeValue::OfSprite(engine::SpriteLibrary::Find(image->sprite.id));
                return {};
            }
            // Reading needs a single answer: the sprite renderer comes first, then the mesh, then
            // the trail. An object with a mesh and a trail reports the mesh's material, although
            // SetData writes both.
            if (sprite) return SchemeValue::OfMaterial(sprite->material());
            if (auto* mesh = go->GetComponent<engine::MeshRenderer>())
                return SchemeValue::OfMaterial(mesh->material());
            if (auto* trail = go->GetComponent<engine::TrailRenderer>())
                return SchemeValue::OfMaterial(trail->material());
            return {};
        }
    }
    return {};
}

void ColorSchemePattern::PatternElement::Describe(engine::ClassBuilder<PatternElement>& b) {
    b.Enum<ElementType>({{"MaterialData", ElementType::MaterialData},
                         {"ComponentData", ElementType::ComponentData},
                         {"MaterialChange", ElementType::MaterialChange}});
    b.Enum<MaterialDataType>({{"ColorData", MaterialDataType::ColorData},
                              {"FloatData", MaterialDataType::FloatData},
                              {"IntegerData", MaterialDataType::IntegerData},
                              {"TextureData", MaterialDataType::TextureData},
                              {"MaterialData", MaterialDataType::MaterialData}});
    b.Enum<MBDataType>({{"PS_StartColor", MBDataType::PS_StartColor},
                        {"TR_ColorGradient", MBDataType::TR_ColorGradient}});
    b.Enum<MaterialChangeType>({{"ChangeMaterial", MaterialChangeType::ChangeMaterial},
                                {"ChangeSprite", MaterialChangeType::ChangeSprite}});
    b.Enum<RenderSettingsType>({{"SkyColor", RenderSettingsType::SkyColor},
                                {"EquatorColor", RenderSettingsType::EquatorColor},
                                {"GroundColor", RenderSettingsType::GroundColor},
                                {"FogColor", RenderSettingsType::FogColor},
                                {"FogDensity", RenderSettingsType::FogDensity},
                                {"FogStart", RenderSettingsType::FogStart},
                                {"FogEnd", RenderSettingsType::FogEnd}});
    b.Field("propertyName", &PatternElement::propertyName)
        .Field("applyToElement", &PatternElement::applyToElement)
        .Field("elementType", &PatternElement::elementType)
        .Field("materialDataType", &PatternElement::materialDataType)
        .Field("particleSystemDataType", &PatternElement::particleSystemDataType)
        .Field("materialChangeType", &PatternElement::materialChangeType)
        .Field("renderSettingsType", &PatternElement::renderSettingsType)
        .Field("shaderPropertyName", &PatternElement::shaderPropertyName);
    // owner is set by the pattern on load, never authored.
}

// Picks the one argument that matters for targetType and returns its bare address. The type is
// lost, so a caller has to go by targetType to know what the address points to.
const void* ColorSchemePattern::GetTarget(const engine::Ref<engine::GameObject>& tarGO,
                                          const std::shared_ptr<engine::Material>& tarMat,
                                          const engine::Ref<ColorVariable>& tarCol,
                                          const engine::Ref<FloatVariable>& tarFloat) const {
    switch (targetType) {
        case TargetType::Object_RefConnector:
            return tarGO.Get();
        case TargetType::Material:
            return tarMat.get();
        case TargetType::ColorVariable:
            return tarCol.Get();
        case TargetType::FloatVariable:
            return tarFloat.Get();
        case TargetType::RenderSettings:
            // Render settings are global and have no object, so null here doesn't mean a missing
            // target.
            return nullptr;
    }
    return nullptr;
}

// Loading has to link the elements to their pattern, as Describe doesn't register owner as a
// field.
void ColorSchemePattern::OnLoaded() {
    OnValidate();
}

void ColorSchemePattern::OnValidate() {
    // Each element reads targetType through owner, so an element added later needs this to run
    // again before it can take part. Repeating it does no harm.
    for (PatternElement& e : elements) e.owner = this;
}

void ColorSchemePattern::Describe(engine::ClassBuilder<ColorSchemePattern>& b) {
    b.Enum<TargetType>({{"Object_RefConnector", TargetType::Object_RefConnector},
                        {"Material", TargetType::Material},
                        {"ColorVariable", TargetType::ColorVariable},
                        {"FloatVariable", TargetType::FloatVariable},
                        {"RenderSettings", TargetType::RenderSettings}});
    b.Field("targetType", &ColorSchemePattern::targetType)
        .Field("elements", &ColorSchemePattern::elements);
}

// The source must really be a ColorSchemePattern, as the cast is not checked. The base class
// copies its own fields first, then the target type and the elements replace what this pattern
// had.
void ColorSchemePattern::CopyFieldsFrom(const GeneratableAsset& source) {
    GeneratableAsset::CopyFieldsFrom(source);
    const auto& s = static_cast<const ColorSchemePattern&>(source);
    targetType = s.targetType;
    elements = s.elements;
}

}  // namespace kitbag
