// ColorSchemePattern: which properties a kind of styled target has. A colour scheme holds one
// value per property and target, laid out by the pattern (see ColorSchemeSO). Each element knows
// how to write its value to a target and read it back.
//
// Choices: texture values are not authored, so schemes that style textures fill them in code.
// ChangeMaterial replaces a renderer's first own material and keeps any further ones, as
// assigning a renderer's material conventionally does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "kitbag/procedural/scheme_value.h"
#include "kitbag/variables/color_variable.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/generatable_asset.h"

namespace kitbag {

class RefConnector;

class ColorSchemePattern : public GeneratableAsset {
    HUSHRUN_TYPE(ColorSchemePattern, GeneratableAsset)

public:
    enum class TargetType {
        Object_RefConnector = 0,  // a scene object that carries a RefConnector
        Material = 1,
        ColorVariable = 2,
        FloatVariable = 3,
        RenderSettings = 4,  // the scene's ambient light and fog
    };
    enum class ElementType { MaterialData = 0, ComponentData = 1, MaterialChange = 2 };
    enum class MaterialDataType {
        ColorData = 0,
        FloatData = 1,
        IntegerData = 2,
        TextureData = 3,
        MaterialData = 4,  // the whole material
    };
    enum class MBDataType { PS_StartColor = 0, TR_ColorGradient = 1 };
    enum class MaterialChangeType { ChangeMaterial = 0, ChangeSprite = 1 };
    enum class RenderSettingsType {
        SkyColor = 0,
        EquatorColor = 1,
        GroundColor = 2,
        FogColor = 3,
        FogDensity = 4,
        FogStart = 5,
        FogEnd = 6,
    };

    // One property of the target; which fields apply depends on the owner's target type.
    struct PatternElement {
        std::string propertyName;  // a label only
        int applyToElement = 0;    // index into the connector's materials or sceneObjs
        ElementType elementType = ElementType::MaterialData;
        MaterialDataType materialDataType = MaterialDataType::ColorData;
        MBDataType particleSystemDataType = MBDataType::PS_StartColor;
        MaterialChangeType materialChangeType = MaterialChangeType::ChangeMaterial;
        RenderSettingsType renderSettingsType = RenderSettingsType::SkyColor;
        // The material property that material data reads and writes.
        std::string shaderPropertyName;
        // The pattern holding this element; set by the pattern, not authored.
        engine::Ref<ColorSchemePattern> owner;

        // The data kind (SchemeValue::Kind as an int): -1 when the element carries no value.
        int GetDataType() const;
        // Writes `data` to the target that the owner's target type names.
        void SetData(RefConnector* connector, engine::Material* mat, ColorVariable* colVar,
                     FloatVariable* floatVar, const SchemeValue& data) const;
        // The target's current value of this property; no value where there is none to read.
        SchemeValue GetData(RefConnector* connector, engine::Material* mat, ColorVariable* colVar,
                            FloatVariable* floatVar) const;

        static void Describe(engine::ClassBuilder<PatternElement>& b);

    private:
        void SetMaterialData(engine::Material* mat, const SchemeValue& data) const;
        SchemeValue GetMaterialData(const engine::Material* mat) const;
        // sceneObjs[applyToElement], or null.
        engine::GameObject* SceneObject(const RefConnector* connector) const;
    };

    TargetType targetType = TargetType::Object_RefConnector;
    std::vector<PatternElement> elements;

    // The identity of the one target that targetType names (null for RenderSettings or when it
    // is not set); two configuration elements style the same target when these are equal.
    const void* GetTarget(const engine::Ref<engine::GameObject>& tarGO,
                          const std::shared_ptr<engine::Material>& tarMat,
                          const engine::Ref<ColorVariable>& tarCol,
                          const engine::Ref<FloatVariable>& tarFloat) const;
    // Does nothing: a pattern is applied through the schemes laid out by it.
    void ApplyPattern() {}

    // Sets every element's owner (on load, and after elements were edited).
    void OnLoaded() override;
    void OnValidate();

    static void Describe(engine::ClassBuilder<ColorSchemePattern>& b);

protected:
    void CopyFieldsFrom(const GeneratableAsset& source) override;
};

}  // namespace kitbag
