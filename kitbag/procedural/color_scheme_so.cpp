// ColorSchemeSO: the slot layout, the apply and read passes, and the structure checks.
#include "kitbag/procedural/color_scheme_so.h"

#include <algorithm>
#include <array>

#include "engine/render/render_fields.h"
#include "kitbag/procedural/ref_connector.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Lays out, applies, captures and compares colour schemes whose values sit in one array per data
// kind. A pattern's elements, taken in order, decide which slot belongs to which property: the nth
// element of a kind owns slot n of that kind's array. Applying and capturing both walk the pattern
// with one cursor per kind, so the cursors must be reset before a pass and moved once for each
// element that carries a value. Scheme calls fan out to the configurations and from there to their
// elements, which do the actual reading and writing. Comparing two schemes checks structure and
// targets, not values.
HUSHRUN_REGISTER_TYPE(ColorSchemeSO)

namespace {

// The fallback string is static because a reference is returned; a local one would be gone by the
// time the caller read it.
const std::string& NameOf(const engine::Ref<ColorSchemePattern>& p) {
    static const std::string none = "null";
    return p ? p->name : none;
}

// Owners are what gives an element its data kind; patterns built in code may not have run
// their load hook yet.
void EnsureOwners(ColorSchemePattern* pattern) {
    // Comparing with this pattern, not just with null, also catches elements that still point at
    // another pattern. One mismatch is enough, since OnValidate sets the owner of every element.
    for (const auto& e : pattern->elements)
        if (e.owner != pattern) {
            pattern->OnValidate();
            return;
        }
}

}  // namespace

// ---- ConfigurationElement ----

void ColorSchemeSO::ConfigurationElement::ResetCounters() {
    nColor = nFloat = nInt = nTexture = nMaterial = nSprite = nGradient = 0;
}

// Returns a reference so that callers can move the cursor in place. Whatever is not listed lands
// on the gradient cursor, including None, so GetData and SetData turn None away before calling
// this.
int& ColorSchemeSO::ConfigurationElement::Cursor(int kind) {
    switch (kind) {
        case SchemeValue::Color:
            return nColor;
        case SchemeValue::Float:
            return nFloat;
        case SchemeValue::Int:
            return nInt;
        case SchemeValue::Texture:
            return nTexture;
        case SchemeValue::Material:
            return nMaterial;
        case SchemeValue::Sprite:
            return nSprite;
        default:
            return nGradient;
    }
}

RefConnector* ColorSchemeSO::ConfigurationElement::Connector() const {
    engine::GameObject* go = tarGO.Get();
    return go ? go->GetComponent<RefConnector>() : nullptr;
}

// Discards all stored values, and without a pattern leaves every array empty. For a pattern of
// kinds Color, Float, Color the result is two slots in colorData, one in floatData and none
// elsewhere. The cursors are not touched; a pass that follows has to reset them itself.
void ColorSchemeSO::ConfigurationElement::SetAllArrays() {
    colorData.clear();
    floatData.clear();
    intData.clear();
    textureData.clear();
    materialData.clear();
    spriteData.clear();
    gradientData.clear();
    ColorSchemePattern* pattern = myPattern.Get();
    if (!pattern) return;
    EnsureOwners(pattern);
    for (const auto& e : pattern->elements) {
        switch (e.GetDataType()) {
            case SchemeValue::Color:
                colorData.emplace_back();
                break;
            case SchemeValue::Float:
                floatData.emplace_back();
                break;
            case SchemeValue::Int:
                intData.emplace_back();
                break;
            case SchemeValue::Texture:
                textureData.emplace_back();
                break;
            case SchemeValue::Material:
                materialData.emplace_back();
                break;
            case SchemeValue::Sprite:
                spriteData.emplace_back();
                break;
            case SchemeValue::Gradient:
                gradientData.emplace_back();
                break;
            default:
                break;
        }
    }
}

// Compares lengths only: a pattern of Color, Float, Color needs exactly two colours, one float and
// every other array empty. Swapping two colour elements in the pattern therefore still passes,
// although each stored colour now belongs to the other property. Although const, the call can
// update the owners inside the shared pattern.
bool ColorSchemeSO::ConfigurationElement::CheckValidity() const {
    ColorSchemePattern* pattern = myPattern.Get();
    if (!pattern) return false;
    EnsureOwners(pattern);
    std::array<size_t, SchemeValue::KIND_COUNT> counts{};
    for (const auto& e : pattern->elements) {
        const int kind = e.GetDataType();
        // Elements without a value report -1, which must not become an array index; they take up
        // no slot either.
        if (kind >= 0) ++counts[static_cast<size_t>(kind)];
    }
    return counts[SchemeValue::Color] == colorData.size() &&
           counts[SchemeValue::Float] == floatData.size() &&
           counts[SchemeValue::Int] == intData.size() &&
           counts[SchemeValue::Texture] == textureData.size() &&
           counts[SchemeValue::Material] == materialData.size() &&
           counts[SchemeValue::Sprite] == spriteData.size() &&
           counts[SchemeValue::Gradient] == gradientData.size();
}

SchemeValue ColorSchemeSO::ConfigurationElement::Slot(int kind, int index) const {
    if (index < 0) return {};
    const auto i = static_cast<size_t>(index);
    switch (kind) {
        case SchemeValue::Color:
            return i < colorData.size() ? SchemeValue::OfColor(colorData[i]) : SchemeValue{};
        case SchemeValue::Float:
            return i < floatData.size() ? SchemeValue::OfFloat(floatData[i]) : SchemeValue{};
        case SchemeValue::Int:
            return i < intData.size() ? SchemeValue::OfInt(intData[i]) : SchemeValue{};
        case SchemeValue::Texture:
            return i < textureData.size() ? SchemeValue::OfTexture(textureData[i]) : SchemeValue{};
        case SchemeValue::Material:
            return i < materialData.size() ? SchemeValue::OfMaterial(materialData[i])
                                           : SchemeValue{};
        case SchemeValue::Sprite:
            return i < spriteData.size() ? SchemeValue::OfSprite(spriteData[i]) : SchemeValue{};
        case SchemeValue::Gradient:
            // The value points into gradientData instead of copying the gradient, so the array
            // must not be resized while the value is in use.
            return i < gradientData.size() ? SchemeValue::OfGradient(&gradientData[i])
                                           : SchemeValue{};
        default:
            return {};
    }
}

// A value of another kind, or of no kind, is dropped and the slot keeps what it held. During a
// capture that is the default made by SetAllArrays.
void ColorSchemeSO::ConfigurationElement::Store(int kind, int index, const SchemeValue& value) {
    if (index < 0 || value.kind != kind) return;
    const auto i = static_cast<size_t>(index);
    switch (kind) {
        case SchemeValue::Color:
            if (i < colorData.size()) colorData[i] = value.color;
            break;
        case SchemeValue::Float:
            if (i < floatData.size()) floatData[i] = value.floatValue;
            break;
        case SchemeValue::Int:
            if (i < intData.size()) intData[i] = value.intValue;
            break;
        case SchemeValue::Texture:
            if (i < textureData.size()) textureData[i] = value.texture;
            break;
        case SchemeValue::Material:
            if (i < materialData.size()) materialData[i] = value.material;
            break;
        case SchemeValue::Sprite:
            if (i < spriteData.size()) spriteData[i] = value.sprite;
            break;
        case SchemeValue::Gradient:
            // Copies the gradient itself, so the slot does not depend on how long the source
            // lives.
            if (i < gradientData.size() && value.gradient) gradientData[i] = *value.gradient;
            break;
        default:
            break;
    }
}

// elementN selects only the kind; the slot comes from the cursor. Elements must therefore be read
// from 0 upwards, once each, after ResetCounters. With kinds Color, Float, Color, a full pass
// reads colorData[0], floatData[0], colorData[1], whereas asking for element 2 straight after a
// reset would give colorData[0].
SchemeValue ColorSchemeSO::ConfigurationElement::GetData(int elementN) {
    ColorSchemePattern* pattern = myPattern.Get();
    if (!pattern || elementN < 0 || elementN >= static_cast<int>(pattern->elements.size()))
        return {};
    const int kind = pattern->elements[static_cast<size_t>(elementN)].GetDataType();
    if (kind == SchemeValue::None) return {};
    // The cursor moves even if the slot turns out to be missing, so each further element of that
    // kind looks beyond the end too and reports its own error.
    const int index = Cursor(kind)++;
    SchemeValue v = Slot(kind, index);
    if (!v.HasValue()) {
        const engine::GameObject* go = tarGO.Get();
        DLog::Error("Colour scheme of " + NameOf(myPattern) + " has no value for element " +
                        std::to_string(elementN) + (go ? " of " + go->name : std::string()),
                    DLog::Level::Normal);
    }
    return v;
}

// The cursor counts the slots already written, so the current one is cursor - 1. If one colour has
// been written, the next call moves the cursor from 1 to 2 and fills colorData[1]; with
// setToPrevElement it stays at 1 and colorData[0] is overwritten. With nothing written yet,
// setToPrevElement gives index -1, which Store ignores.
void ColorSchemeSO::ConfigurationElement::SetData(int elementN, const SchemeValue& value,
                                                  bool setToPrevElement) {
    ColorSchemePattern* pattern = myPattern.Get();
    if (!pattern || elementN < 0 || elementN >= static_cast<int>(pattern->elements.size())) return;
    const int kind = pattern->elements[static_cast<size_t>(elementN)].GetDataType();
    if (kind == SchemeValue::None) return;
    int& cursor = Cursor(kind);
    if (!setToPrevElement) ++cursor;
    Store(kind, cursor - 1, value);
}

void ColorSchemeSO::ConfigurationElement::SetToGO() {
    ColorSchemePattern* pattern = myPattern.Get();
    if (!pattern) {
        DLog::Error("Colour scheme element without a pattern", DLog::Level::Normal);
        return;
    }
    // Owners must be in place before the loop, because GetData asks each element for its data kind
    // and gets it through the owner.
    EnsureOwners(pattern);
    ResetCounters();
    RefConnector* connector = Connector();
    for (size_t n = 0; n < pattern->elements.size(); ++n) {
        SchemeValue v = GetData(static_cast<int>(n));
        pattern->elements[n].SetData(connector, tarMat.get(), tarCol.Get(), tarFloat.Get(), v);
    }
}

// Replaces the stored values with the target's current ones. Without a pattern it returns before
// the arrays are rebuilt, so the old values survive.
void ColorSchemeSO::ConfigurationElement::GetFromGO() {
    ColorSchemePattern* pattern = myPattern.Get();
    if (!pattern) {
        DLog::Error("Colour scheme element without a pattern", DLog::Level::Normal);
        return;
    }
    SetAllArrays();
    ResetCounters();
    RefConnector* connector = Connector();
    for (size_t n = 0; n < pattern->elements.size(); ++n) {
        SchemeValue v =
            pattern->elements[n].GetData(connector, tarMat.get(), tarCol.Get(), tarFloat.Get());
        // Called even when the target had nothing to read: Store skips the value but the cursor
        // still advances. If the first of two colours is unreadable, colorData[0] keeps its
        // default and the second still goes to colorData[1].
        SetData(static_cast<int>(n), v, false);
    }
}

void ColorSchemeSO::ConfigurationElement::Interpolate(const ConfigurationElement& other,
                                                      float t) const {
    // Blending between schemes is not offered; kept so authoring code has the call.
    (void)other;
    (void)t;
}

// Because textureData is not loaded, an element whose pattern has texture properties fails
// CheckValidity until code has filled that array with one entry per property.
void ColorSchemeSO::ConfigurationElement::Describe(engine::ClassBuilder<ConfigurationElement>& b) {
    b.Field("tarGO", &ConfigurationElement::tarGO)
        .Field("tarMat", &ConfigurationElement::tarMat)
        .Field("tarCol", &ConfigurationElement::tarCol)
        .Field("tarFloat", &ConfigurationElement::tarFloat)
        .Field("colorData", &ConfigurationElement::colorData)
        .Field("floatData", &ConfigurationElement::floatData)
        .Field("intData", &ConfigurationElement::intData)
        .Field("materialData", &ConfigurationElement::materialData)
        .Field("spriteData", &ConfigurationElement::spriteData)
        .Field("gradientData", &ConfigurationElement::gradientData)
        .Field("myPattern", &ConfigurationElement::myPattern);
    // textureData stays code-only: textures are not authored (sprites and fonts bring their
    // own). The cursors are not stored.
}

// ---- PatternConfiguration ----

void ColorSchemeSO::PatternConfiguration::SetToGO() {
    for (auto& e : elements) e.SetToGO();
}

void ColorSchemeSO::PatternConfiguration::GetFromGO() {
    for (auto& e : elements) e.GetFromGO();
}

// Each element applies and captures through its own myPattern, so both levels have to change
// together. The value arrays keep their old layout; run CheckValidity afterwards to rebuild those
// that no longer fit.
void ColorSchemeSO::PatternConfiguration::SetPattern(ColorSchemePattern* newPattern) {
    pattern = newPattern;
    for (auto& e : elements) e.SetPattern(newPattern);
}

void ColorSchemeSO::PatternConfiguration::CheckValidity() {
    for (auto& e : elements)
        if (!e.CheckValidity()) e.SetAllArrays();
}

bool ColorSchemeSO::PatternConfiguration::CheckValidityInterpolate(
    const std::string& name1, const std::string& name2, const PatternConfiguration& other) const {
    const std::string head = "Interpolate:" + name1 + ";" + name2 + ".";
    if (pattern != other.pattern) {
        DLog::Error(head + " Patterns are not the same (" + NameOf(pattern) + ")",
                    DLog::Level::Normal);
        return false;
    }
    if (elements.size() != other.elements.size()) {
        DLog::Error(head + " Scheme elements are not equal size ", DLog::Level::Normal);
        return false;
    }
    const ColorSchemePattern* p = pattern.Get();
    // Without a pattern nothing says which target field counts, so two configurations that both
    // lack one match on element count alone.
    if (!p) return true;
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& a = elements[i];
        const auto& b = other.elements[i];
        // Compares identities, not contents: two separate materials with equal settings are
        // different targets, while two unset targets are equal.
        if (p->GetTarget(a.tarGO, a.tarMat, a.tarCol, a.tarFloat) !=
            p->GetTarget(b.tarGO, b.tarMat, b.tarCol, b.tarFloat)) {
            DLog::Error(head + "  Different targets at " + p->name + "[" + std::to_string(i) + "]",
                        DLog::Level::Normal);
            return false;
        }
    }
    return true;
}

void ColorSchemeSO::PatternConfiguration::InterpolateToGO(const PatternConfiguration& other,
                                                          float t) const {
    // Stopping at the shorter list keeps both indexes in range even if the structures were not
    // compared first.
    const size_t n = std::min(elements.size(), other.elements.size());
    for (size_t i = 0; i < n; ++i) elements[i].Interpolate(other.elements[i], t);
}

void ColorSchemeSO::PatternConfiguration::Describe(engine::ClassBuilder<PatternConfiguration>& b) {
    b.Field("pattern", &PatternConfiguration::pattern)
        .Field("elements", &PatternConfiguration::elements);
}

// ---- ColorSchemeSO ----

void ColorSchemeSO::SetSchemeToGame() {
    // Configurations are written in list order, so where two of them set the same property the
    // later one stands.
    for (auto& c : elements) c.SetToGO();
}

void ColorSchemeSO::GetSchemeFromGame() {
    for (auto& c : elements) c.GetFromGO();
}

bool ColorSchemeSO::isSame(const ColorSchemeSO& other) const {
    if (elements.size() != other.elements.size()) {
        DLog::Error("Interpolate:" + name + ";" + other.name + ". Amount of patterns are not equal",
                    DLog::Level::Normal);
        return false;
    }
    // Configurations are paired by index, so the same patterns listed in another order do not
    // match.
    for (size_t i = 0; i < elements.size(); ++i)
        if (!elements[i].CheckValidityInterpolate(name, other.name, other.elements[i]))
            return false;
    return true;
}

void ColorSchemeSO::Describe(engine::ClassBuilder<ColorSchemeSO>& b) {
    b.Field("autoupdate", &ColorSchemeSO::autoupdate)
        .Field("folded", &ColorSchemeSO::folded)
        .Field("elements", &ColorSchemeSO::elements);
}

void ColorSchemeSO::CopyFieldsFrom(const GeneratableAsset& source) {
    GeneratableAsset::CopyFieldsFrom(source);
    // The cast is unchecked: the caller must pass a ColorSchemeSO.
    const auto& s = static_cast<const ColorSchemeSO&>(source);
    autoupdate = s.autoupdate;
    folded = s.folded;
    // Gradients and plain values are copied, but materials, sprites, textures and patterns stay
    // shared with the source. The cursors come along too, which is harmless as each pass resets
    // them.
    elements = s.elements;
}

}  // namespace kitbag
