// The procedural classes read from content: the progress bar's value reference, the connector's
// materials, the swapper's references, and a colour scheme's material, sprite and gradient values
// survive a read, a write and a second read.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "kitbag/procedural/color_scheme_so.h"
#include "kitbag/procedural/progress_bar_mesh.h"
#include "kitbag/procedural/ref_connector.h"
#include "kitbag/procedural/scheme_swapper.h"
#include "kitbag/procedural/solid_block.h"
#include "kitbag/support/kitbag_fixture.h"
#include "support/field_round_trip.h"

namespace {

using content_support::CheckFieldCases;
using content_support::ReadFieldsFrom;
using content_support::WrittenFields;
using engine::Color;
using namespace kitbag;
using Mode = VariableReference::UseMode;

class ProceduralFieldsTest : public kitbag_test::KitbagTest {};

TEST_F(ProceduralFieldsTest, SolidBlockFields) {
    // In each row the first text is read and the second is the form expected back, so whole
    // numbers return as floats: [8, 1, 20] becomes [8.0, 1.0, 20.0]. The values have exact binary
    // forms, which lets the checks use == without a tolerance.
    CheckFieldCases<SolidBlock>({
        {"shape", "\"Ramp\"", "\"Ramp\"",
         [](const SolidBlock& b) { return b.shape == SolidBlock::Shape::Ramp; }},
        {"size", "[8, 1, 20]", "[8.0, 1.0, 20.0]",
         [](const SolidBlock& b) { return b.size == engine::Vector3(8, 1, 20); }},
        {"pivot", "[0, 0.5, 0]", "[0.0, 0.5, 0.0]",
         [](const SolidBlock& b) { return b.pivot == engine::Vector3(0, 0.5f, 0); }},
        {"uvScale", "0.5", "0.5", [](const SolidBlock& b) { return b.uvScale == 0.5f; }},
    });
}

TEST_F(ProceduralFieldsTest, ProgressBarConnectorAndSwapperFields) {
    // The same field is read in both its forms: a bare number is a constant, while an object with
    // a path refers to a shared variable. Each must be written back in the form it came in.
    CheckFieldCases<ProgressBarMesh>({
        {"value", "0.5", "0.5", [](const ProgressBarMesh& p) { return p.value.Value() == 0.5f; }},
        {"value", "{\"variable\": \"assets/variables/ShowcaseFill.json\"}",
         "{\"variable\": \"assets/variables/ShowcaseFill.json\"}",
         [](const ProgressBarMesh& p) {
             // The pointer is tested first, so a reference that did not resolve fails the check
             // instead of crashing it.
             return p.value.variable && p.value.variable->name == "ShowcaseFill";
         }},
    });
    // A material can be given by path or as an inline object naming a shader. One list mixes both,
    // and each entry keeps its form and its place.
    CheckFieldCases<RefConnector>({
        {"materials", R"(["materials/showcase_pad.json", {"shader": "Unlit/Color"}])",
         R"(["materials/showcase_pad.json", {"shader": "Unlit/Color"}])",
         [](const RefConnector& c) {
             return c.materials.size() == 2 && c.materials[0]->name == "ShowcasePad" &&
                    c.materials[1]->shaderName() == "Unlit/Color";
         }},
    });
    // Some values come back in a fuller form than they were given. A mode without a variable gains
    // "variable": null, and the colour #0000FF becomes four floats with an alpha of 1.
    CheckFieldCases<SchemeSwapper>({
        {"schemeN", "{\"variable\": \"assets/variables/ShowcaseLanded.json\"}",
         "{\"variable\": \"assets/variables/ShowcaseLanded.json\"}",
         [](const SchemeSwapper& s) { return s.schemeN.variable.Get() != nullptr; }},
        {"angX", "50", "50.0", [](const SchemeSwapper& s) { return s.angX.Value() == 50.0f; }},
        {"angY", "-30", "-30.0", [](const SchemeSwapper& s) { return s.angY.Value() == -30.0f; }},
        {"angZ", "{\"useMode\": \"monitorVariable\"}",
         "{\"variable\": null, \"useMode\": \"monitorVariable\"}",
         [](const SchemeSwapper& s) { return s.angZ.useMode == Mode::monitorVariable; }},
        {"intensity", "1.5", "1.5",
         [](const SchemeSwapper& s) { return s.intensity.Value() == 1.5f; }},
        {"camColor", "\"#0000FF\"", "[0.0, 0.0, 1.0, 1.0]",
         [](const SchemeSwapper& s) { return s.camColor.Value() == Color::blue; }},
    });
}

// One configuration element with every render value kind.
bool HoldsRenderValues(const ColorSchemeSO& scheme) {
    // Both list sizes are checked before anything is indexed, and exactly one entry is required at
    // each level, so an element read twice also fails.
    if (scheme.elements.size() != 1 || scheme.elements[0].elements.size() != 1) return false;
    const ColorSchemeSO::ConfigurationElement& e = scheme.elements[0].elements[0];
    // Sampled at the times of its two keys, where no blending takes part: red must be full at 1
    // and blue full at 0. Keys read in the wrong order would fail both.
    const bool gradient = e.gradientData.size() == 1 && e.gradientData[0].colorKeys.size() == 2 &&
                          e.gradientData[0].Evaluate(1.0f).r == 1.0f &&
                          e.gradientData[0].Evaluate(0.0f).b == 1.0f;
    // The sprite is compared by pointer with the library's own entry, so an equal copy would not
    // pass. The null second entry must still take up its place, which is why the size has to be 2.
    return e.tarMat && e.tarMat->name == "ShowcaseBar" && e.materialData.size() == 2 &&
           e.materialData[0]->name == "ShowcasePad" && e.materialData[1]->name == "ShowcaseBall" &&
           e.spriteData.size() == 2 && e.spriteData[0] == engine::SpriteLibrary::Find("coin") &&
           e.spriteData[1] == nullptr && gradient;
}

TEST_F(ProceduralFieldsTest, SchemeRenderValuesRoundTrip) {
    // The outer list belongs to the scheme, and each entry in it has a list of configuration
    // elements under the same key.
    const char* fields = R"({ "elements": [ { "elements": [ {
        "tarMat": "materials/showcase_bar.json",
        "materialData": ["materials/showcase_pad.json", "materials/showcase_ball.json"],
        "spriteData": ["coin", null],
        "gradientData": [ { "colorKeys": [ { "color": "#0000FF", "time": 0 },
                                           { "color": "#FF0000", "time": 1 } ],
                            "alphaKeys": [ { "alpha": 1, "time": 0 } ] } ] } ] } ] })";
    ColorSchemeSO first;
    // The returned list holds the read errors, so an empty one means that every field was
    // accepted. The test stops here otherwise, since the later checks need a complete scheme.
    ASSERT_EQ(ReadFieldsFrom(first, fields), std::vector<std::string>{});
    EXPECT_TRUE(HoldsRenderValues(first));
    const nlohmann::json written = WrittenFields(first);
    const nlohmann::json& element = written["elements"][0]["elements"][0];
    // The material goes back as its path, not as a copy of its contents.
    EXPECT_EQ(element["tarMat"], "materials/showcase_bar.json");
    // The null stays in the list; dropping it would shift the entries after it.
    EXPECT_EQ(element["spriteData"], nlohmann::json::parse(R"(["coin", null])"));
    // A new object, so whatever it holds can only have come from the written text and not from the
    // first read.
    ColorSchemeSO second;
    ASSERT_EQ(ReadFieldsFrom(second, written.dump()), std::vector<std::string>{});
    EXPECT_TRUE(HoldsRenderValues(second));
}

TEST_F(ProceduralFieldsTest, AnUnknownSpriteIsNamedWithItsPlace) {
    ColorSchemeSO scheme;
    auto errors = ReadFieldsFrom(
        scheme, R"({ "elements": [ { "elements": [ { "spriteData": ["no-such-sprite"] } ] } ] })");
    // Must stop the test on failure, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    // The place is a slash-separated path with indices from 0, down to the entry inside the sprite
    // list. Only this part is searched for, so the rest of the message may change freely.
    EXPECT_NE(errors[0].find("/fields/elements/0/elements/0/spriteData/0"), std::string::npos)
        << errors[0];
}

}  // namespace
