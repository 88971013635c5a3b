// Colour schemes: the slot layout of each data kind, applying a scheme to a small scene and
// reading it back, the structure checks and their messages, and the swapper's forced scheme.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kitbag/procedural/color_scheme_pattern.h"
#include "kitbag/procedural/color_scheme_so.h"
#include "kitbag/procedural/ref_connector.h"
#include "kitbag/procedural/scheme_swapper.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/variables/integer_variable.h"
#include "support/engine_fixture.h"

namespace {

using namespace kitbag;
using engine::Color;
using engine::GameObject;
using engine::Material;
using Pattern = ColorSchemePattern;
using Element = ColorSchemePattern::PatternElement;
using Config = ColorSchemeSO::ConfigurationElement;
using ET = Pattern::ElementType;
using MDT = Pattern::MaterialDataType;
using MB = Pattern::MBDataType;
using MC = Pattern::MaterialChangeType;
using RST = Pattern::RenderSettingsType;

// Without applyTo the element points at index 0, which in the scene tests is
// connector->materials[0], the one material the connector lists. The property name may be empty,
// as it is for whole-material elements, which name no shader property.
Element MatData(MDT t, const std::string& property, int applyTo = 0) {
    Element e;
    e.elementType = ET::MaterialData;
    e.materialDataType = t;
    e.shaderPropertyName = property;
    e.applyToElement = applyTo;
    return e;
}
// applyTo is an index into the connector's sceneObjs here, not into its materials. With the scene
// below, 0 is the particle system and 1 the trail. The trail gradient goes through
// particleSystemDataType as well, because both belong to the same enum.
Element Component(MB t, int applyTo) {
    Element e;
    e.elementType = ET::ComponentData;
    e.particleSystemDataType = t;
    e.applyToElement = applyTo;
    return e;
}
// ChangeMaterial and ChangeSprite also index sceneObjs: in the scene below, 2 is the sprite
// renderer and 3 the image, so one change type can serve two kinds of component.
Element Change(MC t, int applyTo) {
    Element e;
    e.elementType = ET::MaterialChange;
    e.materialChangeType = t;
    e.applyToElement = applyTo;
    return e;
}
// elementType stays at its default, since under a RenderSettings target the slot kind follows
// renderSettingsType: the colours give kind 0, and the fog density, start and end give kind 1.
Element Render(RST t) {
    Element e;
    e.renderSettingsType = t;
    return e;
}

// Fills p in place, because configurations are given its address and the pattern therefore has to
// stay where it is. The elements must be in place before OnLoaded runs, as loading is what ties
// each element to its owner, and the kind of an element depends on the owner's target type: a
// ChangeSprite element is kind 5 for an object but kind 0 for a material.
void MakePattern(Pattern& p, const std::string& name, Pattern::TargetType type,
                 std::vector<Element> elements) {
    p.name = name;
    p.targetType = type;
    p.elements = std::move(elements);
    p.OnLoaded();
}

// Compares all four channels, so a wrong alpha fails too, with the few-ulp tolerance of
// EXPECT_FLOAT_EQ. A failure is reported at the lines in here and not at the caller, which is why
// the loops below add a SCOPED_TRACE.
void ExpectColor(const Color& a, const Color& b) {
    EXPECT_FLOAT_EQ(a.r, b.r);
    EXPECT_FLOAT_EQ(a.g, b.g);
    EXPECT_FLOAT_EQ(a.b, b.b);
    EXPECT_FLOAT_EQ(a.a, b.a);
}

// Base fixture for the scheme tests: it gives each test a new scene to create objects in, and can
// collect what DLog prints while a callback runs. Diagnostics are turned on just for that callback
// and are off again by the end of the test.
class ColorSchemeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("scheme");
    }
    void TearDown() override {
        // Repeats the reset done in Captured, so the level is also put back when a callback throws
        // and Captured does not reach its last lines.
        DLog::SetDiagnostic(DLog::Level::None);
        EngineTest::TearDown();
    }
    // Runs `f` with DLog's diagnostic output captured.
    static std::string Captured(const std::function<void()>& f) {
        // The level has to be raised before f runs, or the messages would not be printed.
        // googletest allows one stderr capture at a time, so f must not call Captured itself. The
        // returned text includes the newline that ends each message.
        DLog::SetDiagnostic(DLog::Level::Normal);
        testing::internal::CaptureStderr();
        f();
        std::string out = testing::internal::GetCapturedStderr();
        DLog::SetDiagnostic(DLog::Level::None);
        return out;
    }
};

// Checks two linked results for every target type: the kind GetDataType reports for an element,
// and the array lengths SetAllArrays derives by counting those kinds.
TEST_F(ColorSchemeTest, EachElementOwnsTheNextSlotOfItsKind) {
    using TT = Pattern::TargetType;
    struct Case {
        const char* what;
        TT target;
        std::vector<Element> elements;
        // A kind is the position of its array in lengths: 0 colour, 1 float, 2 int, 3 texture, 4
        // material, 5 sprite, 6 gradient. -1 means the element owns no slot. Kinds 0, 1, 0
        // therefore need two colours and one float, giving lengths 2, 1, 0, 0, 0, 0, 0.
        std::vector<int> kinds;       // per element
        std::vector<size_t> lengths;  // colour, float, int, texture, material, sprite, gradient
    };
    // In the second row a whole-material element on an object gets -1 and adds nothing to the
    // lengths, while the same element on a material target in the third row gets kind 4 and one
    // material slot. Variable targets ignore the element's own settings: both elements of the
    // colour variable row are colours.
    const Case cases[] = {
        {"colour, float, colour",
         TT::Object_RefConnector,
         {MatData(MDT::ColorData, "_A"), MatData(MDT::FloatData, "_F"),
          MatData(MDT::ColorData, "_B")},
         {0, 1, 0},
         {2, 1, 0, 0, 0, 0, 0}},
        {"every object element kind",
         TT::Object_RefConnector,
         {MatData(MDT::MaterialData, ""), Component(MB::PS_StartColor, 0),
          Component(MB::TR_ColorGradient, 1), Change(MC::ChangeMaterial, 2),
          Change(MC::ChangeSprite, 2), MatData(MDT::IntegerData, "_I"),
          MatData(MDT::TextureData, "_T")},
         {-1, 0, 6, 4, 5, 2, 3},
         {1, 0, 1, 1, 1, 1, 1}},
        {"material target",
         TT::Material,
         {MatData(MDT::ColorData, "_C"), MatData(MDT::MaterialData, ""),
          Change(MC::ChangeSprite, 0)},
         {0, 4, 0},  // the element type does not matter for a material target
         {2, 0, 0, 0, 1, 0, 0}},
        {"colour variable",
         TT::ColorVariable,
         {MatData(MDT::FloatData, ""), Component(MB::TR_ColorGradient, 0)},
         {0, 0},
         {2, 0, 0, 0, 0, 0, 0}},
        {"float variable",
         TT::FloatVariable,
         {Change(MC::ChangeSprite, 0)},
         {1},
         {0, 1, 0, 0, 0, 0, 0}},
        {"render settings",
         TT::RenderSettings,
         {Render(RST::SkyColor), Render(RST::EquatorColor), Render(RST::GroundColor),
          Render(RST::FogColor), Render(RST::FogDensity), Render(RST::FogStart),
          Render(RST::FogEnd)},
         {0, 0, 0, 0, 1, 1, 1},
         {4, 3, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pattern p;
        MakePattern(p, c.what, c.target, c.elements);
        // Uses p.elements and not c.elements, because the elements in the pattern are the ones
        // OnLoaded has prepared.
        for (size_t i = 0; i < p.elements.size(); ++i)
            EXPECT_EQ(p.elements[i].GetDataType(), c.kinds[i]) << "element " << i;
        Config e;
        e.SetPattern(&p);
        EXPECT_FALSE(e.CheckValidity());  // no slots yet
        // Sizes all seven arrays from the pattern set above, so SetPattern has to come first.
        // Every case has at least one slot, which is why the check before this call can expect
        // false.
        e.SetAllArrays();
        const std::vector<size_t> lengths = {
            e.colorData.size(),    e.floatData.size(),  e.intData.size(),     e.textureData.size(),
            e.materialData.size(), e.spriteData.size(), e.gradientData.size()};
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_TRUE(e.CheckValidity());
    }
}

// SetData and GetData are given an element index but pick the slot with a running cursor per kind.
// The calls must therefore follow pattern order, with ResetCounters before each pass.
TEST_F(ColorSchemeTest, CursorsWalkTheSlotsOfEachKindInPatternOrder) {
    Pattern p;
    MakePattern(p, "p", Pattern::TargetType::Object_RefConnector,
                {MatData(MDT::ColorData, "_A"), MatData(MDT::MaterialData, ""),
                 MatData(MDT::FloatData, "_F"), MatData(MDT::ColorData, "_B")});
    Config e;
    e.SetPattern(&p);
    e.SetAllArrays();
    e.ResetCounters();
    // Trace of the colour cursor: red goes to slot 0 and moves it to 1, green is dropped, blue
    // goes to slot 1 and moves it to 2. Yellow, with the last argument true, replaces blue in slot
    // 1 and leaves the cursor at 2.
    e.SetData(0, SchemeValue::OfColor(Color::red), false);
    e.SetData(1, SchemeValue::OfColor(Color::green), false);  // kind -1: owns no slot
    e.SetData(2, SchemeValue::OfFloat(0.25f), false);
    e.SetData(3, SchemeValue::OfColor(Color::blue), false);
    e.SetData(3, SchemeValue::OfColor(Color::yellow), true);  // overwrites the slot before
    ASSERT_EQ(e.colorData.size(), 2u);
    ExpectColor(e.colorData[0], Color::red);
    ExpectColor(e.colorData[1], Color::yellow);
    EXPECT_EQ(e.nColor, 2);
    EXPECT_EQ(e.floatData, std::vector<float>{0.25f});

    // The writes left the colour cursor at 2, past the last slot, so the read pass needs its own
    // reset to start from red again.
    e.ResetCounters();
    ExpectColor(e.GetData(0).color, Color::red);
    // An element without a slot reads as an empty value and does not move a cursor, so element 3
    // still finds the second colour.
    EXPECT_FALSE(e.GetData(1).HasValue());
    EXPECT_FLOAT_EQ(e.GetData(2).floatValue, 0.25f);
    ExpectColor(e.GetData(3).color, Color::yellow);

    // One colour is left where the pattern asks for two, and that mismatch in length is enough to
    // make the element invalid.
    e.colorData.pop_back();
    EXPECT_FALSE(e.CheckValidity());
    ColorSchemeSO::PatternConfiguration config;
    config.elements = {e};
    config.SetPattern(&p);
    config.CheckValidity();  // rebuilds the broken element, values lost
    EXPECT_EQ(config.elements[0].colorData.size(), 2u);
    ExpectColor(config.elements[0].colorData[0], Color());
}

// A small styled scene: a connector with one material asset, a particle system, a trail, a
// sprite and an image; a colour and a float variable; a material asset; the render settings.
class SchemeSceneTest : public ColorSchemeTest {
protected:
    // Builds the targets first, then the patterns, then one configuration per pattern holding the
    // values. Nothing is applied here, so a test can change the scheme or the scene before it
    // calls SetSchemeToGame.
    void SetUp() override {
        ColorSchemeTest::SetUp();
        connectorMat = std::make_shared<Material>("Standard");
        targetMat = std::make_shared<Material>("Standard");
        targetMat->name = "Target";
        sourceMat = std::make_shared<Material>("Unlit/Color");
        sourceMat->SetColor("_Color", Color::magenta);
        sourceMat->SetFloat("_Cutoff", 0.3f);
        swapMat = std::make_shared<Material>("Unlit/Texture");
        // From the library, so an image (which holds a sprite's name) reads back the same one.
        spriteA = engine::SpriteLibrary::Find("coin");
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with a
        // null sprite.
        ASSERT_NE(spriteA, nullptr);

        GameObject* root = GameObject::Create("Styled");
        connector = root->AddComponent<RefConnector>();
        particles = GameObject::Create("Sparks");
        particles->AddComponent<engine::ParticleSystem>();
        trail = GameObject::Create("Trail");
        trail->AddComponent<engine::TrailRenderer>();
        sprite = GameObject::Create("Sprite");
        // The renderer starts with a material other than swapMat, so finding swapMat on it later
        // shows that the ChangeMaterial element did its work.
        sprite->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(
            std::make_shared<Material>("Transparent"));
        image = GameObject::Create("Icon", engine::SceneManager::GetActiveScene(),
                                   engine::RectTransform::StaticType());
        image->AddComponent<engine::Image>();
        // The order is part of the test data, since applyTo indexes this list: 0 particles, 1
        // trail, 2 sprite, 3 image. Moving an entry means changing the patterns below.
        connector->sceneObjs = {particles, trail, sprite, image};
        connector->materials = {connectorMat};
        colorVar.name = "Tint";
        floatVar.name = "Speed";

        // The slot arrays of obj follow this order within each kind. The first colour slot belongs
        // to _Color and the second to the start colour, although three elements of other kinds lie
        // between them. The two ChangeSprite elements take one sprite slot each.
        MakePattern(objectPattern, "Objects", Pattern::TargetType::Object_RefConnector,
                    {MatData(MDT::ColorData, "_Color"), MatData(MDT::FloatData, "_Glossiness"),
                     MatData(MDT::IntegerData, "_Mode"), MatData(MDT::TextureData, "_MainTex"),
                     Component(MB::PS_StartColor, 0), Component(MB::TR_ColorGradient, 1),
                     Change(MC::ChangeSprite, 2), Change(MC::ChangeSprite, 3),
                     Change(MC::ChangeMaterial, 2)});
        // The whole-material copy comes first, so the emission colour is written on top of the
        // copied properties.
        MakePattern(materialPattern, "Materials", Pattern::TargetType::Material,
                    {MatData(MDT::MaterialData, ""), MatData(MDT::ColorData, "_EmissionColor")});
        MakePattern(colorPattern, "Colours", Pattern::TargetType::ColorVariable, {Element()});
        MakePattern(floatPattern, "Floats", Pattern::TargetType::FloatVariable, {Element()});
        MakePattern(lightPattern, "Lighting", Pattern::TargetType::RenderSettings,
                    {Render(RST::SkyColor), Render(RST::EquatorColor), Render(RST::GroundColor),
                     Render(RST::FogColor), Render(RST::FogDensity), Render(RST::FogStart),
                     Render(RST::FogEnd)});

        // Colour runs from red at 0 to blue at 1 while alpha runs from 1 to 0, so the end of the
        // gradient evaluates to (0, 0, 1, 0).
        gradient.SetKeys({{Color::red, 0}, {Color::blue, 1}}, {{1, 0}, {0, 1}});
        Config obj;
        obj.tarGO = root;
        obj.colorData = {Color(0.1f, 0.2f, 0.3f, 1), Color::cyan};  // material, start colour
        obj.floatData = {0.75f};
        obj.intData = {3};
        obj.textureData = {&texture};
        obj.gradientData = {gradient};
        obj.spriteData = {spriteA, spriteA};
        obj.materialData = {swapMat};
        // tarMat is the material written to, and materialData holds the one copied from. Swapping
        // them would restyle the source.
        Config mat;
        mat.tarMat = targetMat;
        mat.materialData = {sourceMat};
        mat.colorData = {Color::green};
        Config col;
        col.tarCol = &colorVar;
        col.colorData = {Color(0.4f, 0.5f, 0.6f, 1)};
        Config flt;
        flt.tarFloat = &floatVar;
        flt.floatData = {2.5f};
        // No target is set, because render settings are global. The floats are in pattern order:
        // fog density, start, end.
        Config lighting;
        lighting.colorData = {Color::red, Color::green, Color::blue, Color::gray};
        lighting.floatData = {0.05f, 4.0f, 40.0f};
        scheme.name = "Day";
        // The tests address these by position: 0 objects, 1 materials, 2 colour variable, 3 float
        // variable, 4 lighting.
        scheme.elements = {Configuration(objectPattern, obj), Configuration(materialPattern, mat),
                           Configuration(colorPattern, col), Configuration(floatPattern, flt),
                           Configuration(lightPattern, lighting)};
    }
    // The element goes in before SetPattern, as it gets no SetPattern call of its own.
    // SetAllArrays is not called either, so the caller must fill arrays whose lengths already
    // match the pattern.
    static ColorSchemeSO::PatternConfiguration Configuration(Pattern& p, const Config& e) {
        ColorSchemeSO::PatternConfiguration c;
        c.elements = {e};
        c.SetPattern(&p);
        return c;
    }

    std::shared_ptr<Material> connectorMat, targetMat, sourceMat, swapMat;
    engine::Texture2D texture{2, 2};
    engine::Sprite* spriteA = nullptr;
    engine::Gradient gradient;
    RefConnector* connector = nullptr;
    GameObject *particles = nullptr, *trail = nullptr, *sprite = nullptr, *image = nullptr;
    ColorVariable colorVar;
    FloatVariable floatVar;
    Pattern objectPattern, materialPattern, colorPattern, floatPattern, lightPattern;
    // Declared last and so destroyed first, while the patterns, variables and texture it points to
    // still exist.
    ColorSchemeSO scheme;
};

TEST_F(SchemeSceneTest, ApplyingWritesEveryValueToItsTarget) {
    scheme.SetSchemeToGame();

    ExpectColor(connectorMat->GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(connectorMat->GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(connectorMat->GetInt("_Mode"), 3);
    EXPECT_EQ(connectorMat->GetTexture("_MainTex"), &texture);
    ExpectColor(particles->GetComponent<engine::ParticleSystem>()->startColor, Color::cyan);
    const engine::Gradient& g = trail->GetComponent<engine::TrailRenderer>()->colorGradient;
    ExpectColor(g.Evaluate(0), Color::red);
    // Blue with alpha 0 shows that the alpha keys were carried over along with the colour keys.
    ExpectColor(g.Evaluate(1), Color(0, 0, 1, 0));
    auto* sr = sprite->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sr->sprite, spriteA);
    EXPECT_EQ(sr->material(), swapMat);
    EXPECT_EQ(image->GetComponent<engine::Image>()->sprite.id, "coin");

    EXPECT_EQ(targetMat->shaderName(), "Unlit/Color");  // the whole material copied ...
    EXPECT_FLOAT_EQ(targetMat->GetFloat("_Cutoff"), 0.3f);
    ExpectColor(targetMat->color(), Color::magenta);
    EXPECT_EQ(targetMat->name, "Target");  // ... but it keeps its name
    ExpectColor(targetMat->GetColor("_EmissionColor"), Color::green);
    // The copy goes one way: the green written to the target must not show up in the source. The
    // second argument is the fallback for a property the material does not have.
    ExpectColor(sourceMat->GetColor("_EmissionColor", Color::black), Color::black);

    ExpectColor(colorVar.Value(), Color(0.4f, 0.5f, 0.6f, 1));
    EXPECT_FLOAT_EQ(floatVar.Value(), 2.5f);

    ExpectColor(engine::RenderSettings::ambientSkyColor, Color::red);
    ExpectColor(engine::RenderSettings::ambientEquatorColor, Color::green);
    ExpectColor(engine::RenderSettings::ambientGroundColor, Color::blue);
    ExpectColor(engine::RenderSettings::fogColor, Color::gray);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity, 0.05f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, 4.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 40.0f);
}

TEST_F(SchemeSceneTest, ReadingBackGivesTheAppliedValues) {
    scheme.SetSchemeToGame();
    ColorSchemeSO read;
    // Copies the patterns and targets along with the values, so the read goes to the same objects
    // the scheme was applied to.
    read.elements = scheme.elements;
    for (auto& c : read.elements)
        for (auto& e : c.elements) {
            e.colorData.clear();
            e.floatData = {9, 9, 9, 9};  // wrong sizes are rebuilt by the read
        }
    read.GetSchemeFromGame();

    for (size_t i = 0; i < scheme.elements.size(); ++i) {
        SCOPED_TRACE(scheme.elements[i].pattern->name);
        const Config& want = scheme.elements[i].elements[0];
        const Config& got = read.elements[i].elements[0];
        // Must be fatal, since the loop below indexes got by the length of want.
        ASSERT_EQ(got.colorData.size(), want.colorData.size());
        for (size_t k = 0; k < want.colorData.size(); ++k)
            ExpectColor(got.colorData[k], want.colorData[k]);
        EXPECT_EQ(got.floatData, want.floatData);
        EXPECT_EQ(got.intData, want.intData);
        EXPECT_EQ(got.textureData, want.textureData);
        EXPECT_EQ(got.spriteData, want.spriteData);
        EXPECT_EQ(got.gradientData.size(), want.gradientData.size());
    }
    const Config& obj = read.elements[0].elements[0];
    // Gradients are compared by sampling the midpoint, where both the colour and the alpha are
    // blends of the two keys.
    ExpectColor(obj.gradientData[0].Evaluate(0.5f), gradient.Evaluate(0.5f));
    EXPECT_EQ(obj.materialData, std::vector<std::shared_ptr<Material>>{swapMat});
    // A whole material of a material target is not read back: its slot stays empty.
    EXPECT_EQ(read.elements[1].elements[0].materialData,
              std::vector<std::shared_ptr<Material>>{nullptr});
}

// Index 1 is the trail object, which has no particle system, so the first element cannot be
// applied.
TEST_F(SchemeSceneTest, AMissingParticleSystemIsReportedAndSkipped) {
    Pattern p;
    MakePattern(p, "Bad", Pattern::TargetType::Object_RefConnector,
                {Component(MB::PS_StartColor, 1), MatData(MDT::ColorData, "_Color")});
    Config e;
    e.tarGO = connector->gameObject();
    // The skipped element still uses up its colour slot. Red belongs to it and blue to _Color, so
    // a blue material shows that the cursor moved on; had it stayed, the material would be red.
    e.colorData = {Color::red, Color::blue};
    ColorSchemeSO bad;
    bad.elements = {Configuration(p, e)};
    const std::string out = Captured([&] { bad.SetSchemeToGame(); });
    EXPECT_EQ(out, "[DLog error Normal] <Trail> There is no particle system at Trail\n");
    ExpectColor(connectorMat->GetColor("_Color"), Color::blue);  // the next element still runs
}

// Each row changes fresh copies of the scene's scheme and gives the exact message expected, with
// its spaces. An empty message means that the two schemes count as the same and nothing is logged.
TEST_F(SchemeSceneTest, StructureChecksReportTheFirstDifference) {
    struct Case {
        const char* what;
        std::function<void(ColorSchemeSO& day, ColorSchemeSO& night)> change;
        std::string message;
    };
    // Has to outlive the table, because the lambdas capture it by reference and run later, in the
    // loop.
    ColorVariable otherVar;
    const Case cases[] = {
        {"same", [](ColorSchemeSO&, ColorSchemeSO&) {}, ""},
        {"values may differ",
         [](ColorSchemeSO&, ColorSchemeSO& s) { s.elements[2].elements[0].colorData = {}; }, ""},
        {"fewer patterns", [](ColorSchemeSO&, ColorSchemeSO& s) { s.elements.pop_back(); },
         "Interpolate:Day;Night. Amount of patterns are not equal"},
        {"another pattern",
         [this](ColorSchemeSO&, ColorSchemeSO& s) { s.elements[3].SetPattern(&colorPattern); },
         "Interpolate:Day;Night. Patterns are not the same (Floats)"},
        {"more targets",
         [](ColorSchemeSO&, ColorSchemeSO& s) { s.elements[2].elements.push_back(Config()); },
         "Interpolate:Day;Night. Scheme elements are not equal size "},
        {"another target",
         [&](ColorSchemeSO& d, ColorSchemeSO& s) {
             // Both schemes get a second target, so the size check passes and the comparison
             // reaches the targets. Just the second one in night is then changed, which gives the
             // index in Colours[1].
             for (ColorSchemeSO* both : {&d, &s}) {
                 auto& e = both->elements[2].elements;
                 e.push_back(e[0]);
             }
             s.elements[2].elements[1].tarCol = &otherVar;
         },
         "Interpolate:Day;Night.  Different targets at Colours[1]"},
        {"unused targets do not count",
         [&](ColorSchemeSO&, ColorSchemeSO& s) { s.elements[4].elements[0].tarCol = &otherVar; },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorSchemeSO day, night;
        day.name = "Day";
        night.name = "Night";
        day.elements = night.elements = scheme.elements;
        c.change(day, night);
        bool same = true;
        const std::string out = Captured([&] { same = day.isSame(night); });
        EXPECT_EQ(same, c.message.empty());
        EXPECT_EQ(out, c.message.empty() ? "" : "[DLog error Normal] " + c.message + "\n");
    }
}

// Fixture for the swapper: three schemes that each write one colour to the same variable, so the
// colour tells which scheme ran and the listener tells how often.
class SchemeSwapperTest : public ColorSchemeTest {
protected:
    void SetUp() override {
        ColorSchemeTest::SetUp();
        MakePattern(pattern, "Tints", Pattern::TargetType::ColorVariable, {Element()});
        tint.name = "Tint";
        tint.onChange.AddListener([this] { ++applies; });
        const Color colors[] = {Color::red, Color::green, Color::blue};
        // The scheme number is a zero-based index into this list: 0 is red, 1 green, 2 blue.
        for (int i = 0; i < 3; ++i) {
            Config e;
            e.tarCol = &tint;
            e.colorData = {colors[i]};
            ColorSchemeSO::PatternConfiguration c;
            c.elements = {e};
            c.SetPattern(&pattern);
            schemes[i].elements = {c};
        }
        number.name = "SchemeN";
        lightObject = GameObject::Create("Sun");
        light = lightObject->AddComponent<engine::Light>();
        camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    }
    // The swapper wakes (and applies) when its object is activated.
    SchemeSwapper* MakeSwapper(int remoteNumber, int schemeCount) {
        number.value = remoteNumber;
        GameObject* go = GameObject::Create("Swapper");
        // Deactivated before the component is added, so the swapper does not wake until its
        // references and scheme list are filled in below.
        go->SetActive(false);
        auto* s = go->AddComponent<SchemeSwapper>();
        s->schemeN.useMode = VariableReference::UseMode::useVariable;
        s->schemeN.variable = &number;
        s->light = light;
        s->gameCamera = camera;
        s->angX = FloatReference(50);
        s->angY = FloatReference(-30);
        s->angZ = FloatReference(0);
        s->intensity = FloatReference(1.5f);
        s->camColor = ColorReference(Color::yellow);
        for (int i = 0; i < schemeCount; ++i) s->schemes.push_back(&schemes[i]);
        go->SetActive(true);
        return s;
    }

    Pattern pattern;
    ColorVariable tint;
    IntegerVariable number;
    ColorSchemeSO schemes[3];
    int applies = 0;
    GameObject* lightObject = nullptr;
    engine::Light* light = nullptr;
    engine::Camera* camera = nullptr;
};

// Waking with number 2 records 2 in prevScheme, but the number is forced to 1 and the green scheme
// is the one applied. The mismatch between 1 and 2 then causes the second application on the next
// step.
TEST_F(SchemeSwapperTest, ARemoteNumberEndsOnSchemeOneAfterTwoApplications) {
    SchemeSwapper* s = MakeSwapper(2, 3);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(number.value, 1);
    EXPECT_EQ(s->prevScheme, 2);
    ExpectColor(tint.value, Color::green);
    const engine::Quaternion want = engine::Quaternion::Euler(50, -30, 0);
    EXPECT_NEAR(engine::Quaternion::Angle(lightObject->transform()->rotation(), want), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    ExpectColor(camera->backgroundColor, Color::yellow);

    engine::Engine::Step();  // sees 1 != 2 and applies once more
    EXPECT_EQ(applies, 2);
    EXPECT_EQ(s->prevScheme, 1);
    // Number and prevScheme are both 1 now, so further steps must not apply anything.
    engine::Engine::Step();
    engine::Engine::Step();
    EXPECT_EQ(applies, 2);
    ExpectColor(tint.value, Color::green);
}

TEST_F(SchemeSwapperTest, ChangeSchemeStillAppliesSchemeOne) {
    struct Case {
        int schemeCount;
        int prevAfterChange;  // the number ChangeScheme moved to before it was forced
    };
    // Starting from 1, three schemes move on to 2, while with two schemes the next number wraps
    // round to 0. In both cases the number is then forced back to 1.
    for (const Case& c : {Case{3, 2}, Case{2, 0}}) {
        SCOPED_TRACE(c.schemeCount);
        SchemeSwapper* s = MakeSwapper(1, c.schemeCount);
        // Waking has already applied green, so the colour is overwritten here; otherwise the check
        // after ChangeScheme would pass without a new application.
        tint.value = Color::black;
        s->ChangeScheme();
        EXPECT_EQ(s->prevScheme, c.prevAfterChange);
        EXPECT_EQ(number.value, 1);
        ExpectColor(tint.value, Color::green);
        // The variables are shared between the cases, so the swapper is removed at once and the
        // next case runs with a single one.
        engine::DestroyImmediate(s->gameObject());
    }
}

}  // namespace

namespace {

// Loads a scheme from content and applies it without any setup in code, so it covers the path
// through Assets, where the loader and not MakePattern prepares the pattern.
TEST_F(ColorSchemeTest, AuthoredSchemeLoadsFromContentAndApplies) {
    auto* scheme = engine::Assets::Load<ColorSchemeSO>("assets/color_schemes/Dusk.json");
    ASSERT_NE(scheme, nullptr);
    auto* pattern = engine::Assets::Load<Pattern>("assets/color_schemes/Lighting.json");
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->elements.size(), 6u);
    EXPECT_EQ(pattern->elements[4].renderSettingsType, RST::FogStart);
    EXPECT_EQ(pattern->elements[4].owner.Get(), pattern);  // set on load
    ASSERT_EQ(scheme->elements.size(), 1u);
    // The pattern loaded by path and the one the scheme refers to must be the same object, not two
    // copies with equal content.
    EXPECT_EQ(scheme->elements[0].pattern.Get(), pattern);
    EXPECT_TRUE(scheme->elements[0].elements[0].CheckValidity());

    scheme->SetSchemeToGame();
    Color fog;
    ASSERT_TRUE(Color::FromHex("#C79A8F", fog));
    ExpectColor(engine::RenderSettings::fogColor, fog);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, 12.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 60.0f);
}

}  // namespace
