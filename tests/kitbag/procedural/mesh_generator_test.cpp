// Procedural meshes: what each Add operation and shape writes (counts, indices, positions,
// texture coordinates), their winding, the buffer sizing, and the progress bar at several fills
// and its rebuild threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/mesh_renderer.h"
#include "kitbag/procedural/geometry_generator.h"
#include "kitbag/procedural/progress_bar_mesh.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/variables/float_variable.h"
#include "support/engine_fixture.h"

namespace {

using namespace kitbag;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A generator whose geometry is given by the test.
class Shape : public GeometryGenerator {
    HUSHRUN_TYPE(Shape, GeometryGenerator)
public:
    // Runs once for each GenerateMesh call. An empty function adds no geometry, so a Shape can be
    // built before a test assigns one; calling an empty std::function would throw.
    std::function<void(Shape&)> build;
    void ConstructMesh() override {
        if (build) build(*this);
    }
    void SetMaxVertices(int n) { maxVertices = n; }
    using GeometryGenerator::GenerateCircle;
    using GeometryGenerator::GenerateCircleSector;
    using GeometryGenerator::GenerateRing;
    using GeometryGenerator::GenerateRingSector;
    using GeometryGenerator::GenerateRingSectorUV;
    using MeshGenerator::AddQuad;
    using MeshGenerator::AddQuadStrip;
    using MeshGenerator::AddTriangle;
    using MeshGenerator::AddTriangleFan;
};

// (n, n+1, n+2), (n, n+2, n+3) for each of `count` quads.
std::vector<int> QuadIndices(int count) {
    std::vector<int> out;
    // Two quads give 0 1 2 0 2 3, then 4 5 6 4 6 7: quads never share vertices, so each one starts
    // 4 further on. A count of 0 gives an empty list.
    for (int q = 0; q < count; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(4 * q + k);
    return out;
}

// Degrees counter-clockwise from +x, at z = 0. At(90, 2) is (0, 2, 0) only up to float rounding,
// so compare the result with ExpectNear.
Vector3 At(float angle, float radius) {
    const float a = angle * 0.017453292f;
    return {std::cos(a) * radius, std::sin(a) * radius, 0};
}

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// z of (b - a) x (c - a) for each triangle: positive is counter-clockwise in the XY plane.
std::vector<float> Turns(const std::vector<Vector3>& v, const std::vector<int>& idx) {
    std::vector<float> out;
    // Written as t + 2 < size because size() is unsigned: size() - 2 would wrap round for an empty
    // index list.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 a = v[static_cast<size_t>(idx[t])], b = v[static_cast<size_t>(idx[t + 1])],
                      c = v[static_cast<size_t>(idx[t + 2])];
        // This is twice the signed area: (0,0), (1,0), (0,1) gives 1 for an area of 0.5. Callers
        // that want areas must halve it.
        out.push_back((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return out;
}

class MeshTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("meshes");
    }
    void TearDown() override {
        // The diagnostic level is static and one test raises it, so it is put back here, where it
        // also happens after a failed ASSERT.
        DLog::SetDiagnostic(DLog::Level::None);
        EngineTest::TearDown();
    }
    template <class T>
    T* Make() {
        GameObject* go = GameObject::Create("Mesh");
        // The filter goes on before the generator, which reports a missing MeshFilter as soon as
        // it is added.
        go->AddComponent<engine::MeshFilter>();
        return go->AddComponent<T>();
    }
};

TEST_F(MeshTest, AddOperationsAndShapesWriteTheirVerticesAndTriangles) {
    struct Case {
        const char* what;
        std::function<void(Shape&)> build;
        std::vector<int> indices;
        std::vector<std::pair<int, Vector3>> points;  // some vertices by index
        int vertsN;
        // MaxVertices() after both builds. Circles ask for 3 per rim point plus 1 (5 gives 16, 3
        // gives 10), rings for 4 per quad plus 1 (5 gives 21, 3 gives 13). Builds that set no
        // limit keep 500.
        int maxVerticesAfter;
    };
    const Vector3 a(1, 0, 0), b(0, 1, 0), c(0, 0, 1), d(1, 1, 0);
    // The count argument means rim points for circles but quads for rings. A circle of 5 steps by
    // 360 / 4 = 90 degrees and has 4 triangles. A ring of 5 also steps by 90 but has 5 quads, the
    // first from -90 to 0. A ring sector from 0 to 90 with 3 quads steps by 45, after a first quad
    // from 0 to 0.
    const Case cases[] = {
        {"two triangles",
         [&](Shape& s) {
             s.AddTriangle(a, b, c);
             // c and a are stored again as vertices 3 and 5; equal positions are not merged.
             s.AddTriangle(c, d, a);
         },
         {0, 1, 2, 3, 4, 5},
         {{0, a}, {2, c}, {4, d}},
         6,
         500},
        {"a fan: the first two vertices make no triangle",
         [&](Shape& s) {
             // The third vertex closes 0 1 2 and the fourth 0 2 3. As the build runs twice, the
             // second run must start a new fan at vertex 0 to give the same indices.
             for (const Vector3& v : {a, b, c, d}) s.AddTriangleFan(v);
         },
         {0, 1, 2, 0, 2, 3},
         {{3, d}},
         4,
         500},
        {"two quads",
         [&](Shape& s) {
             s.AddQuad(a, b, c, d);
             s.AddQuad(d, c, b, a);
         },
         QuadIndices(2),
         {{4, d}, {7, a}},
         8,
         500},
        {"a strip joins each pair to the previous one",
         [&](Shape& s) {
             // The first pair only opens the strip. The second makes the quad 0 1 2 3, and the
             // third reuses vertices 2 and 3 for the quad 2 3 4 5.
             s.AddQuadStrip(a, b);
             s.AddQuadStrip(c, d);
             s.AddQuadStrip(a, c);
         },
         {0, 1, 2, 0, 2, 3, 2, 3, 4, 2, 4, 5},
         {{5, c}},
         6,
         500},
        {"circle: first and last rim points coincide",
         [](Shape& s) { s.GenerateCircle(2, 5); },
         {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5},
         {{0, {}}, {1, At(0, 2)}, {2, At(90, 2)}, {3, At(180, 2)}, {5, At(0, 2)}},
         6,
         16},
        {"circle sector",
         [](Shape& s) { s.GenerateCircleSector(1, 30, 90, 3); },
         {0, 1, 2, 0, 2, 3},
         {{1, At(30, 1)}, {2, At(60, 1)}, {3, At(90, 1)}},
         4,
         10},
        {"ring: the first quad starts a step below 0 degrees",
         [](Shape& s) { s.GenerateRing(1, 2, 5); },
         QuadIndices(5),
         {{0, At(-90, 1)}, {1, At(-90, 2)}, {2, At(0, 2)}, {3, At(0, 1)}, {18, At(360, 2)}},
         20,
         21},
        {"ring sector: the first quad has zero width",
         [](Shape& s) { s.GenerateRingSector(1, 2, 0, 90, 3); },
         QuadIndices(3),
         {{0, At(0, 1)}, {2, At(0, 2)}, {4, At(0, 1)}, {6, At(45, 2)}, {10, At(90, 2)}},
         12,
         13},
        {"ring sector with no sides builds nothing",
         [](Shape& s) { s.GenerateRingSectorUV(1, 2, 0, 90, 0); },
         {},
         {},
         0,
         500},
        {"writes past the buffers are dropped (maxVertices sizes the next build)",
         [&](Shape& s) {
             // In the second build the first triangle takes vertices 0 to 2. The next would need
             // vertices up to 5, so it is dropped whole and vertsN stays at 3.
             s.SetMaxVertices(4);
             s.AddTriangle(a, b, c);
             s.AddTriangle(a, b, c);
         },
         {0, 1, 2},
         {},
         3,
         4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a new object, because maxVertices carries over from one build to the
        // next.
        Shape* s = Make<Shape>();
        s->build = k.build;
        // The second build runs in buffers sized by what the first one asked for.
        s->GenerateMesh();
        s->GenerateMesh();
        EXPECT_EQ(s->vertsN, k.vertsN);
        EXPECT_EQ(s->verts.size(), static_cast<size_t>(k.vertsN));  // trimmed
        EXPECT_EQ(s->indices, k.indices);
        for (const auto& [i, p] : k.points) ExpectNear(s->verts[static_cast<size_t>(i)], p);
        EXPECT_EQ(s->MaxVertices(), k.maxVerticesAfter);
        // The only texture-coordinate shape in the table has no sides, so no case writes any.
        EXPECT_TRUE(s->uvs.empty());
        // The Mesh must hold the same data as the generator's own arrays, with none of the unused
        // buffer space.
        const engine::Mesh& m = *s->mesh();
        EXPECT_EQ(m.vertices.size(), s->verts.size());
        EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.end()), k.indices);
        EXPECT_TRUE(m.uv.empty());
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(MeshTest, ShapesTurnCounterClockwiseInTheirPlane) {
    const std::pair<const char*, std::function<void(Shape&)>> shapes[] = {
        {"circle", [](Shape& s) { s.GenerateCircle(1, 12); }},
        {"sector", [](Shape& s) { s.GenerateCircleSector(1, -40, 200, 9); }},
        {"ring", [](Shape& s) { s.GenerateRing(0.5f, 1, 12); }},
        {"ring sector", [](Shape& s) { s.GenerateRingSectorUV(0.5f, 1, -300, 0, 12); }},
    };
    for (const auto& [what, build] : shapes) {
        SCOPED_TRACE(what);
        Shape* s = Make<Shape>();
        s->build = build;
        s->GenerateMesh(true);
        // Counts the triangles with real area. Without it, an empty or completely flat mesh would
        // pass the loop below.
        int turning = 0;
        for (float z : Turns(s->verts, s->indices)) {
            EXPECT_GE(z, -1e-5f);  // zero-width quads of sectors are flat
            if (z > 1e-5f) ++turning;
        }
        EXPECT_GT(turning, 0);
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(MeshTest, RingSectorTextureCoordinatesCircleTheTextureCentre) {
    Shape* s = Make<Shape>();
    s->build = [](Shape& sh) { sh.GenerateRingSectorUV(1, 2, 0, 180, 3); };
    s->GenerateMesh(true);
    ASSERT_EQ(s->uvs.size(), 12u);
    // A quad's corners run inner start, outer start, outer end, inner end. Three quads over 180
    // degrees step by 90 after the zero-width one, so vertex 5 is the outer corner at 0 degrees, 6
    // the one at 90 and 10 the one at 180.
    const std::pair<int, Vector2> want[] = {
        {0, {0.5f, 0.5f}},  {3, {0.5f, 0.5f}},  // inner corners at the centre
        {5, {1.0f, 0.5f}},  {6, {0.5f, 1.0f}},  // outer corners at 0 and 90 degrees
        {10, {0.0f, 0.5f}},
    };
    for (const auto& [i, uv] : want) {
        EXPECT_NEAR(s->uvs[static_cast<size_t>(i)].x, uv.x, 1e-5f) << i;
        EXPECT_NEAR(s->uvs[static_cast<size_t>(i)].y, uv.y, 1e-5f) << i;
    }
    EXPECT_EQ(s->mesh()->uv.size(), 12u);
}

class ProgressBarTest : public MeshTest {
protected:
    ProgressBarMesh* MakeBar(float fill) {
        fillVar.value = fill;
        auto* bar = Make<ProgressBarMesh>();
        bar->R0 = 1;
        bar->R1 = 2;
        bar->value.useMode = VariableReference::UseMode::useVariable;
        // The bar reads the fill through this pointer, so tests change it later by writing
        // fillVar.value.
        bar->value.variable = &fillVar;
        return bar;
    }
    // Belongs to the fixture, so it outlives the bars that point to it, including through
    // TearDown.
    FloatVariable fillVar;
};

TEST_F(ProgressBarTest, FillCoversItsShareOfTheRingClockwiseFromX) {
    struct Case {
        float fill;
        // Equals -360 times the fill: 0.25 gives -90.
        float startAngle;  // where the filled part begins; it always ends at 0 degrees
    };
    for (const Case& c : {Case{0, 0}, Case{0.25f, -90}, Case{0.5f, -180}, Case{1, -360}}) {
        SCOPED_TRACE(c.fill);
        ProgressBarMesh* bar = MakeBar(c.fill);
        EXPECT_EQ(bar->MaxVertices(), 500);
        bar->GenerateMesh(true);
        // 64 quads of 4 vertices plus 1. The counts below follow from the same 64: 256 vertices
        // and 64 * 6 = 384 indices, whatever the fill.
        EXPECT_EQ(bar->MaxVertices(), 257);
        const engine::Mesh& m = *bar->mesh();
        ASSERT_EQ(m.vertices.size(), 256u);
        EXPECT_EQ(m.triangles.size(), 384u);
        EXPECT_EQ(m.uv.size(), 256u);

        // Quad 0 has zero width at the start, quad 1 begins there, the last ends at 0 degrees.
        ExpectNear(m.vertices[0], At(c.startAngle, 1));
        ExpectNear(m.vertices[3], At(c.startAngle, 1));
        ExpectNear(m.vertices[4], At(c.startAngle, 1));
        // 254 = 4 * 63 + 2, the outer end corner of the last quad.
        ExpectNear(m.vertices[254], At(0, 2));
        // 63 quads of equal step: each covers (R1^2 - R0^2) sin(step) / 2.
        const float step = -c.startAngle / 63 * 0.017453292f;
        float area = 0;
        // The areas are signed, so a triangle wound the other way would lower the sum.
        for (float z : Turns(bar->verts, bar->indices)) area += z / 2;
        // At a fill of 0.5 the step is 180 / 63 = 2.86 degrees and the sum about 4.710, slightly
        // under the 4.712 of a true half ring because the edges are straight.
        EXPECT_NEAR(area, 63 * 1.5f * std::sin(step), 1e-3f);
        if (c.fill == 0.25f)
            for (const Vector3& v : m.vertices) {  // the quarter below the x axis
                EXPECT_GE(v.x, -1e-4f);
                EXPECT_LE(v.y, 1e-4f);
            }
        engine::DestroyImmediate(bar->gameObject());
    }
}

TEST_F(ProgressBarTest, RebuildsLateInTheFrameOnlyWhenTheValueMovedEnough) {
    ProgressBarMesh* bar = MakeBar(0);
    struct Step {
        float value;
        bool rebuilt;
    };
    // The difference is taken from the last built value, not from the last frame's: 0.012 is only
    // 0.0015 above 0.0105 but 0.006 above the built 0.006, so it rebuilds.
    const Step steps[] = {
        {0, false},                         // compared with 0 at start
        {0.004f, false},                    // within 0.005 of the last build (0)
        {0.006f, true},  {0.0105f, false},  // within 0.005 of 0.006
        {0.012f, true},  {0.5f, true},     {0.5f, false},
    };
    // The mesh already exists here, without a call to GenerateMesh. Its version number shows
    // whether a frame rewrote it.
    uint64_t version = bar->mesh()->version();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        fillVar.value = s.value;
        engine::Engine::Step();
        EXPECT_EQ(bar->mesh()->version() != version, s.rebuilt);
        // Saved after every frame, so each expectation judges one step alone.
        version = bar->mesh()->version();
    }
    // Shows that the last rebuild used the new fill: 0.5 starts at -180 degrees.
    ExpectNear(bar->mesh()->vertices[4], At(-180, 1));
}

TEST_F(MeshTest, AGeneratorWithoutMeshFilterReportsItAndStillBuilds) {
    // Created by hand because Make would add the MeshFilter.
    GameObject* go = GameObject::Create("Bare");
    DLog::SetDiagnostic(DLog::Level::Normal);
    // Capturing starts just before the component is added, so the text compared is what that one
    // call printed.
    testing::internal::CaptureStderr();
    auto* s = go->AddComponent<Shape>();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[DLog error Normal] <Bare> There is no MeshFilter at Bare\n");
    s->build = [](Shape& sh) { sh.GenerateCircle(1, 4); };
    s->GenerateMesh();
    // The centre plus 4 rim points, held in the generator's own arrays.
    EXPECT_EQ(s->vertsN, 5);
    // Without a filter there is no Mesh, so callers must check mesh() for null even after a build.
    EXPECT_EQ(s->mesh(), nullptr);
}

}  // namespace
