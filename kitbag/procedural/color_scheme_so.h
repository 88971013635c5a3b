// ColorSchemeSO: one colour scheme, the looks of a list of targets. For each pattern it holds a
// configuration: one element per styled target, whose value arrays are laid out by the pattern
// (an element of data kind k owns the next slot of the array of kind k). SetSchemeToGame writes
// every value to its target in one pass; GetSchemeFromGame, isSame and the validity checks serve
// authoring.
//
// Choices: textures are not authored (sprites and fonts bring their own), so textureData is set
// in code; every other field, materials, sprites and gradients included, loads from content.
// Interpolation walks both schemes' values and applies nothing (blending is not offered).
// A slot missing from a value array gives no value, with an error naming the target.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "kitbag/procedural/color_scheme_pattern.h"
#include "kitbag/procedural/scheme_value.h"
#include "kitbag/variables/color_variable.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/generatable_asset.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace kitbag {

class RefConnector;

class ColorSchemeSO : public GeneratableAsset {
    HUSHRUN_TYPE(ColorSchemeSO, GeneratableAsset)

public:
    // One styled target and its values.
    struct ConfigurationElement {
        // Only the one that the pattern's target type names is used.
        engine::Ref<engine::GameObject> tarGO;  // carries a RefConnector
        std::shared_ptr<engine::Material> tarMat;
        engine::Ref<ColorVariable> tarCol;
        engine::Ref<FloatVariable> tarFloat;

        std::vector<engine::Color> colorData;
        std::vector<float> floatData;
        std::vector<int> intData;
        std::vector<engine::Texture2D*> textureData;  // non-owning
        std::vector<std::shared_ptr<engine::Material>> materialData;
        std::vector<engine::Sprite*> spriteData;  // non-owning
        std::vector<engine::Gradient> gradientData;

        // The pattern that lays the arrays out.
        engine::Ref<ColorSchemePattern> myPattern;

        // Read and write cursors of one pass, one per data kind; not stored.
        int nColor = 0, nFloat = 0, nInt = 0, nTexture = 0, nMaterial = 0, nSprite = 0,
            nGradient = 0;

        void SetPattern(ColorSchemePattern* pattern) { myPattern = pattern; }
        void ResetCounters();
        // Empty arrays, then one default slot per pattern element of each kind.
        void SetAllArrays();
        // Every value array is as long as the pattern's count of elements of its kind.
        bool CheckValidity() const;
        // The value at the cursor of element n's kind, advancing that cursor; no value for kind
        // -1 or a missing slot.
        SchemeValue GetData(int elementN);
        // Advances the cursor of element n's kind and writes the slot before it; with
        // setToPrevElement the cursor stays and the slot before it is overwritten.
        void SetData(int elementN, const SchemeValue& value, bool setToPrevElement);
        // Writes every value to the target.
        void SetToGO();
        // Reads every value from the target (the arrays are rebuilt first).
        void GetFromGO();
        // Walks both elements' values; blends nothing.
        void Interpolate(const ConfigurationElement& other, float t) const;

        static void Describe(engine::ClassBuilder<ConfigurationElement>& b);

    private:
        int& Cursor(int kind);
        RefConnector* Connector() const;
        // The slot of `kind` at `index` as a value, or no value when out of range.
        SchemeValue Slot(int kind, int index) const;
        // Writes `value` into the slot of `kind` at `index` when both exist and agree.
        void Store(int kind, int index, const SchemeValue& value);
    };

    // The targets styled by one pattern.
    struct PatternConfiguration {
        engine::Ref<ColorSchemePattern> pattern;
        std::vector<ConfigurationElement> elements;

        void SetToGO();
        void GetFromGO();
        // Sets pattern and every element's myPattern.
        void SetPattern(ColorSchemePattern* newPattern);
        // Rebuilds (values lost) every element whose arrays do not match the pattern.
        void CheckValidity();
        // Same pattern, as many elements and the same target at every index; the first
        // difference is reported naming both schemes (name1, name2) and gives false.
        bool CheckValidityInterpolate(const std::string& name1, const std::string& name2,
                                      const PatternConfiguration& other) const;
        void InterpolateToGO(const PatternConfiguration& other, float t) const;

        static void Describe(engine::ClassBuilder<PatternConfiguration>& b);
    };

    // Editing aids; nothing here reads them. folded holds 0 or 1 per entry.
    bool autoupdate = false;
    std::vector<char> folded;
    std::vector<PatternConfiguration> elements;

    void SetSchemeToGame();
    void GetSchemeFromGame();
    // The same structure and targets as `other`; the first difference is reported.
    bool isSame(const ColorSchemeSO& other) const;

    static void Describe(engine::ClassBuilder<ColorSchemeSO>& b);

protected:
    void CopyFieldsFrom(const GeneratableAsset& source) override;
};

}  // namespace kitbag
