// Render components read from content: fields of cameras, lights, renderers and effects, the
// mesh, material and sprite kinds, and the scene-level render settings.
#include <gtest/gtest.h>

#include "engine/core/content.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "support/engine_fixture.h"
#include "support/field_round_trip.h"

namespace {

using namespace engine;
using content_support::CheckFieldCases;
using content_support::FieldErrors;
using content_support::Fresh;
using content_support::ReadFieldsFrom;

// Adds nothing to the engine fixture except a name of its own for these tests.
class RenderContentTest : public testing_support::EngineTest {};

TEST_F(RenderContentTest, CameraAndLightFields) {
    // A row holds the field's name, the JSON to read, the JSON expected when the field is written
    // back, and a check on the component itself. The two texts differ where several spellings are
    // accepted but one is written: 45 comes back as 45.0, and the colour #FF0000 comes back as
    // four numbers with an alpha of 1. The culling mask is an integer and stays 8.
    CheckFieldCases<Camera>({
        {"fieldOfView", "45", "45.0", [](const Camera& c) { return c.fieldOfView == 45.0f; }},
        {"nearClipPlane", "0.1", "0.1", [](const Camera& c) { return c.nearClipPlane == 0.1f; }},
        {"farClipPlane", "250", "250.0", [](const Camera& c) { return c.farClipPlane == 250.0f; }},
        {"backgroundColor", "\"#FF0000\"", "[1.0, 0.0, 0.0, 1.0]",
         [](const Camera& c) { return c.backgroundColor == Color::red; }},
        {"clearFlags", "\"Depth\"", "\"Depth\"",
         [](const Camera& c) { return c.clearFlags == Camera::ClearFlags::Depth; }},
        {"depth", "2", "2.0", [](const Camera& c) { return c.depth == 2.0f; }},
        {"rect", "[0, 0, 0.5, 1]", "[0.0, 0.0, 0.5, 1.0]",
         [](const Camera& c) { return c.rect.width == 0.5f && c.rect.height == 1.0f; }},
        {"cullingMask", "8", "8", [](const Camera& c) { return c.cullingMask == 8; }},
    });
    // Here the colour is given as a list of numbers, the other accepted spelling, which is also
    // the one written back. The light's type goes by its name, not by a number.
    CheckFieldCases<Light>({
        {"color", "[1, 0.5, 0, 1]", "[1.0, 0.5, 0.0, 1.0]",
         [](const Light& l) { return l.color == Color(1, 0.5f, 0, 1); }},
        {"intensity", "1.5", "1.5", [](const Light& l) { return l.intensity == 1.5f; }},
        {"type", "\"Directional\"", "\"Directional\"",
         [](const Light& l) { return l.type == Light::LightType::Directional; }},
    });
}

TEST_F(RenderContentTest, MeshesMaterialsAndSprites) {
    CheckFieldCases<MeshFilter>({
        {"mesh", "\"Sphere\"", "\"Sphere\"",
         [](const MeshFilter& f) {
             // Compares pointers: the name must lead to the one shared built-in mesh, not to an
             // equal copy of it. That is also what allows the mesh to be written back as a plain
             // name.
             return f.sharedMesh == Mesh::GetPrimitive(PrimitiveType::Sphere);
         }},
        {"mesh", "\"Quad\"", "\"Quad\"",
         [](const MeshFilter& f) {
             return f.sharedMesh == Mesh::GetPrimitive(PrimitiveType::Quad);
         }},
        {"mesh", "null", "null", [](const MeshFilter& f) { return !f.sharedMesh; }},
    });
    // The form of a property's value decides its type. A colour string gives a colour and a bare
    // number gives a float, while integers and vectors are wrapped in an object that names the
    // type. The wrapping has to be written back too, since a bare 3 would be read as a float next
    // time. In the second row the file stays a path instead of being written out in full, and the
    // empty properties of the inline material are dropped.
    CheckFieldCases<MeshRenderer>({
        {"materials",
         R"([{"shader": "Unlit/Transparent", "renderQueue": 3100, "properties": {"_Color": "#00FF00",
             "_Glossiness": 0.5, "_Steps": {"int": 3}, "_Wind": {"vector": [1, 0, 0, 0]}}}])",
         R"([{"shader": "Unlit/Transparent", "renderQueue": 3100, "properties": {"_Color":
             [0.0, 1.0, 0.0, 1.0], "_Glossiness": 0.5, "_Steps": {"int": 3}, "_Wind":
             {"vector": [1.0, 0.0, 0.0, 0.0]}}}])",
         [](const MeshRenderer& r) {
             const Material* m = r.sharedMaterial().get();
             // The size is checked first, so m is not used when the renderer ended up with no
             // material.
             return r.sharedMaterials().size() == 1 && m->shaderName() == "Unlit/Transparent" &&
                    m->effectiveRenderQueue() == 3100 && m->color() == Color::green &&
                    m->GetFloat("_Glossiness") == 0.5f && m->GetInt("_Steps") == 3 &&
                    m->GetVector("_Wind") == Vector4(1, 0, 0, 0);
         }},
        {"materials", R"(["materials/crate.json", {"shader": "SeeThrough", "properties": {}}])",
         R"(["materials/crate.json", {"shader": "SeeThrough"}])",
         [](const MeshRenderer& r) {
             // A list may mix files and inline materials, and their order is kept: the file comes
             // first, the inline one second.
             return r.sharedMaterials().size() == 2 && r.sharedMaterials()[0]->name == "Crate" &&
                    r.sharedMaterials()[1]->shaderKind() == Material::ShaderKind::SeeThrough;
         }},
        {"sortingOrder", "4", "4", [](const MeshRenderer& r) { return r.sortingOrder == 4; }},
    });
    // Sprites are named like the built-in meshes and looked up in the library, so the check
    // compares with the library's own entry. A null leaves the renderer without a sprite.
    CheckFieldCases<SpriteRenderer>({
        {"sprite", "\"coin\"", "\"coin\"",
         [](const SpriteRenderer& s) { return s.sprite == SpriteLibrary::Find("coin"); }},
        {"sprite", "null", "null", [](const SpriteRenderer& s) { return s.sprite == nullptr; }},
        {"flipX", "true", "true", [](const SpriteRenderer& s) { return s.flipX; }},
    });
}

TEST_F(RenderContentTest, AMaterialFileIsSharedByTheRenderersThatNameIt) {
    auto* a = Fresh<MeshRenderer>();
    auto* b = Fresh<MeshRenderer>();
    // The helper returns the errors it met, so an empty list means that the file was found and
    // read.
    ASSERT_TRUE(ReadFieldsFrom(*a, R"({"materials": ["materials/floor.json"]})").empty());
    ASSERT_TRUE(ReadFieldsFrom(*b, R"({"materials": ["materials/floor.json"]})").empty());
    // Compares the pointers, not the colours: both renderers must hold the one material made from
    // this file.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // The file's colour bytes turned into channels, for example 0x7A is 122, and 122 / 255 is
    // about 0.478.
    EXPECT_EQ(a->sharedMaterial()->color(), Color(0x7A / 255.0f, 0x82 / 255.0f, 0x88 / 255.0f, 1));
    // A renderer's own copy leaves the shared one alone.
    a->material()->SetColorMain(Color::red);
    EXPECT_NE(b->sharedMaterial()->color(), Color::red);
}

TEST_F(RenderContentTest, TextLinesTrailsAndParticles) {
    // Anchors are read and written by the name of the enum value, so reordering the enum does not
    // change what a content file means.
    CheckFieldCases<TextMesh>({
        {"text", "\"Hi\"", "\"Hi\"", [](const TextMesh& t) { return t.text == "Hi"; }},
        {"anchor", "\"LowerRight\"", "\"LowerRight\"",
         [](const TextMesh& t) { return t.anchor == TextAnchor::LowerRight; }},
        {"characterSize", "0.5", "0.5", [](const TextMesh& t) { return t.characterSize == 0.5f; }},
    });
    CheckFieldCases<LineRenderer>({
        {"positions", "[[0, 0, 0], [1, 2, 3]]", "[[0.0, 0.0, 0.0], [1.0, 2.0, 3.0]]",
         [](const LineRenderer& l) { return l.positionCount() == 2 && l.positions[1].y == 2; }},
        {"startWidth", "0.3", "0.3", [](const LineRenderer& l) { return l.startWidth == 0.3f; }},
        {"endWidth", "0.05", "0.05", [](const LineRenderer& l) { return l.endWidth == 0.05f; }},
        {"endColor", "\"#0000FF\"", "[0.0, 0.0, 1.0, 1.0]",
         [](const LineRenderer& l) { return l.endColor == Color::blue; }},
        {"loop", "true", "true", [](const LineRenderer& l) { return l.loop; }},
    });
    // Colours and alphas are separate lists of keys, each with its own times, so a fade can be set
    // apart from the change of colour.
    CheckFieldCases<TrailRenderer>({
        {"time", "0.5", "0.5", [](const TrailRenderer& t) { return t.time == 0.5f; }},
        {"colorGradient",
         R"({"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#0000FF", "time": 1}],
             "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]})",
         R"({"colorKeys": [{"color": [1.0, 0.0, 0.0, 1.0], "time": 0.0}, {"color": [0.0, 0.0, 1.0,
             1.0], "time": 1.0}], "alphaKeys": [{"alpha": 1.0, "time": 0.0}, {"alpha": 0.0,
             "time": 1.0}]})",
         [](const TrailRenderer& t) {
             // Halfway between the red key at 0 and the blue key at 1, both channels are 0.5, and
             // the alpha keys going from 1 to 0 give 0.5 as well. The value has an exact float
             // form, so plain equality will do.
             Color mid = t.colorGradient.Evaluate(0.5f);
             return mid.r == 0.5f && mid.b == 0.5f && mid.a == 0.5f;
         }},
    });
    // A burst pairs a time, which is a float, with a count, which is an integer, so 30 must come
    // back without a fraction.
    CheckFieldCases<ParticleSystem>({
        {"bursts", R"([{"time": 0.5, "count": 30}])", R"([{"time": 0.5, "count": 30}])",
         [](const ParticleSystem& p) {
             return p.bursts.size() == 1 && p.bursts[0].time == 0.5f && p.bursts[0].count == 30;
         }},
        {"shape", "\"Sphere\"", "\"Sphere\"",
         [](const ParticleSystem& p) { return p.shape == ParticleSystem::ShapeType::Sphere; }},
        {"stopAction", "\"Destroy\"", "\"Destroy\"",
         [](const ParticleSystem& p) {
             return p.stopAction == ParticleSystem::StopAction::Destroy;
         }},
        {"startLifetime", "1.25", "1.25",
         [](const ParticleSystem& p) { return p.startLifetime == 1.25f; }},
        {"gravityModifier", "0.5", "0.5",
         [](const ParticleSystem& p) { return p.gravityModifier == 0.5f; }},
        {"loop", "false", "false", [](const ParticleSystem& p) { return !p.loop; }},
    });
}

TEST_F(RenderContentTest, WrongValuesAreRefusedWithTheReason) {
    // A row whose message is null fixes only the place of the error, not its wording.
    struct Case {
        const char* field;
        const char* input;
        const char* message;
    };
    // The full text is compared, as it is what the author of a content file gets to see: the file,
    // the path to the field, the value refused and the values allowed. A near miss such as Cub for
    // Cube also gets a suggestion, while a value of the wrong type is described instead.
    const Case meshCases[] = {
        {"mesh", "\"Cub\"",
         "test.json: /fields/mesh: unknown mesh 'Cub' (did you mean 'Cube'?); built-in meshes: "
         "Cube, Sphere, Capsule, Cylinder, Plane, Quad"},
        {"mesh", "3",
         "test.json: /fields/mesh: expected a built-in mesh name (Cube, Sphere, "
         "Capsule, Cylinder, Plane, Quad) or null, got the number 3"},
    };
    for (const Case& c : meshCases)
        EXPECT_EQ(FieldErrors<MeshFilter>(c.field, c.input), std::vector<std::string>{c.message});
    // The path goes on into the list, so the 0 is the position of the faulty material and what
    // follows it is the key at fault. A missing file, an unknown shader, an unknown key and a bad
    // property value are each refused.
    const Case rendererCases[] = {
        {"materials", "[\"materials/none.json\"]",
         "test.json: /fields/materials/0: dangling reference: there is no material file "
         "'materials/none.json'"},
        {"materials", R"([{"shader": "Standrd"}])",
         "test.json: /fields/materials/0/shader: unknown shader 'Standrd' (did you mean "
         "'Standard'?); shaders: Standard, Unlit/Color, Unlit/Texture, Transparent, "
         "Unlit/Transparent, SeeThrough, Unlit/Cone"},
        {"materials", R"([{"shader": "Standard", "colour": 1}])",
         "test.json: /fields/materials/0/colour: unknown key 'colour' of a material"},
        {"materials", R"([{"properties": {"_Color": "red"}}])", nullptr},
    };
    for (const Case& c : rendererCases) {
        SCOPED_TRACE(c.input);
        auto errors = FieldErrors<MeshRenderer>(c.field, c.input);
        // One mistake must give one error, without others following from it. The test stops here
        // otherwise, as the lines below read the first entry.
        ASSERT_EQ(errors.size(), 1u);
        if (c.message) {
            EXPECT_EQ(errors[0], c.message);
        }
        // Holds for every row, and is the only check on the text for the row without a message.
        EXPECT_NE(errors[0].find("/fields/materials/0"), std::string::npos);
    }
    auto errors = FieldErrors<SpriteRenderer>("sprite", "\"nope\"");
    ASSERT_EQ(errors.size(), 1u);
    // Only the part that names the missing sprite is fixed here, so the rest of the message may
    // change freely.
    EXPECT_NE(errors[0].find("there is no sprite named 'nope'"), std::string::npos) << errors[0];
}

TEST_F(RenderContentTest, SandboxSceneSetsTheRenderSettingsAndTheMainCamera) {
    // The resolver is what turns the scene's path into its content, so it has to be in place
    // before the load.
    Content::InstallSceneResolver();
    std::string error;
    // The scene is in place when this call returns, so the checks below need no engine step. On
    // failure the reason is added to the test's output.
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/sandbox.json", LoadSceneMode::Single, error))
        << error;
    // The resolver is static and would stay on for later tests, so an empty one replaces it as
    // soon as the scene is loaded.
    SceneManager::SetSceneResolver({});
    // Fields are read before the component is enabled, so the file's colours reach the settings.
    EXPECT_EQ(RenderSettings::ambientSkyColor,
              Color(0x8A / 255.0f, 0x9B / 255.0f, 0xB0 / 255.0f, 1));
    // Stops before the next line reads through the pointer, in case the scene has no enabled
    // camera with the main tag.
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->farClipPlane, 200.0f);
    // Exactly one enabled light also shows that none was left over from before the scene was
    // loaded.
    ASSERT_EQ(Light::allEnabled().size(), 1u);
    EXPECT_FLOAT_EQ(Light::allEnabled()[0]->intensity, 1.1f);
}

}  // namespace
