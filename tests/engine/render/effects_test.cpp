// Particles, trails, debug lines and materials, headless.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/debug_draw.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using EffectsTest = testing_support::EngineTest;

// Builds an effect that emits count particles at time 0 and nothing after that. The returned
// component belongs to its game object, so the pointer is good only as long as that object lives.
ParticleSystem* MakeBurst(int count, float lifetime) {
    GameObject* go = GameObject::Create("Effect");
    auto* ps = go->AddComponent<ParticleSystem>();
    // A new system plays by itself with its default settings, so it is emptied here and started
    // again by Play once the fields below are set.
    ps->Clear();
    ps->loop = false;
    ps->duration = 0.5f;
    // With no steady rate the burst is the only source, which lets the tests expect exact particle
    // counts.
    ps->rateOverTime = 0;
    ps->startLifetime = lifetime;
    ps->bursts = {{0.0f, count}};
    ps->Play();
    return ps;
}

TEST_F(EffectsTest, BurstLivesItsLifetimeThenStops) {
    ParticleSystem* ps = MakeBurst(12, 1.0f);
    Engine::Step();
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    // With the first step this makes 51 frames, or 0.85 s. The system's duration of 0.5 s is over
    // by then, but the particles go by their own lifetime of 1 s.
    Engine::Run(50);  // ~0.85 s
    EXPECT_EQ(ps->particleCount(), 12);
    // Now 63 frames have run, about 1.05 s, so the whole burst has expired and nothing is left to
    // keep the system playing.
    Engine::Run(12);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, RateSpeedAndGravityOnScaledTime) {
    GameObject* go = GameObject::Create("Emitter");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 30;
    // A lifetime far longer than the test keeps particles from expiring, so the count shows
    // emission alone.
    ps->startLifetime = 10;
    Engine::Run(60);
    // One second at 30 per second. The margin of one allows for a particle that falls on either
    // side of the last frame.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // Twice the simulation speed, half the time scale: the same rate.
    ps->Clear();
    ps->Play();
    ps->simulationSpeed = 2;
    Time::timeScale = 0.5f;
    // The factors cancel out: 1 s of frames times 0.5 times 2 is again one second of simulation.
    Engine::Run(60);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // At a time scale of zero the frames still run, but no simulated time passes, so nothing may
    // be emitted or expire.
    Time::timeScale = 0;
    int before = ps->particleCount();
    Engine::Run(10);
    EXPECT_EQ(ps->particleCount(), before);
}

TEST_F(EffectsTest, DetachedEffectPlaysOnThenDestroysItself) {
    GameObject* parent = GameObject::Create("Guard");
    ParticleSystem* ps = MakeBurst(5, 0.3f);
    ps->stopAction = ParticleSystem::StopAction::Destroy;
    ps->transform()->SetParent(parent->transform());
    // The reference can still be asked about after the effect is gone, whereas ps may not be
    // touched once the object has destroyed itself.
    Ref<GameObject> effect = ps->gameObject();
    Engine::Step();
    // The effect has to leave its parent before the parent is destroyed, or it would go down with
    // it.
    ps->transform()->SetParent(nullptr);
    Destroy(parent);
    // Six frames in all, about 0.1 s, which is well inside the 0.3 s lifetime, so all five
    // particles must still be there.
    Engine::Run(5);
    ASSERT_TRUE(Exists(effect));
    EXPECT_EQ(ps->particleCount(), 5);
    // After 46 frames, about 0.77 s, both the lifetime and the 0.5 s duration are over and the
    // stop action has had time to run.
    Engine::Run(40);
    EXPECT_FALSE(Exists(effect));
}

TEST_F(EffectsTest, DebugLinesLastTheirDurationOfUnscaledTimeEvenWhenPaused) {
    for (float scale : {1.0f, 0.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        // Each scale starts from a fresh engine. The scale is set after the reset so that the
        // reset cannot undo it.
        Engine::Reset();
        Time::timeScale = scale;
        Debug::DrawLine(Vector3::zero, Vector3::one, Color::red);         // one frame
        Debug::DrawLine(Vector3::zero, Vector3::up, Color::green, 0.5f);  // half a second
        Engine::Step();
        EXPECT_EQ(Debug::lines().size(), 2u);
        Engine::Step();
        EXPECT_EQ(Debug::lines().size(), 1u);
        // 27 frames have passed, or 0.45 s of real time. On scaled time the line would already be
        // gone at a scale of 4, and at 0 it would never go.
        Engine::Run(25);
        EXPECT_EQ(Debug::lines().size(), 1u);
        // At 37 frames, about 0.62 s, the half second is over at every scale.
        Engine::Run(10);
        EXPECT_TRUE(Debug::lines().empty());
    }
}

// A player's game runs with debug drawing off: the lines of every ray cast are not kept then,
// and switching it on shows the lines drawn from then on.
TEST_F(EffectsTest, DebugLinesAreDroppedWhileDebugDrawingIsOff) {
    Engine::Reset();
    Renderer::debugDrawing = false;
    // The long duration and the lack of any step in between mean that only the switch can explain
    // the empty list.
    Debug::DrawLine(Vector3::zero, Vector3::one, Color::red, 10.0f);
    EXPECT_TRUE(Debug::lines().empty());
    Renderer::debugDrawing = true;
    Debug::DrawLine(Vector3::zero, Vector3::up, Color::green);
    ASSERT_EQ(Debug::lines().size(), 1u);
    // The one line kept is the green one, so the red line was not stored and shown later.
    EXPECT_EQ(Debug::lines()[0].color, Color::green);
}

TEST_F(EffectsTest, TrailDropsPointsOlderThanItsTime) {
    GameObject* go = GameObject::Create("Runner");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // The runner moves one unit per frame and leaves a point each time. Twenty frames take 0.33 s,
    // less than the trail's 0.5 s, so no point has been dropped yet.
    for (int i = 0; i < 20; ++i) {
        go->transform()->SetPosition({0, 0, i * 1.0f});
        Engine::Step();
    }
    EXPECT_EQ(trail->positionCount(), 20);
    // Standing still adds no points, and 40 frames are about 0.67 s, so even the newest point
    // grows too old.
    for (int i = 0; i < 40; ++i) Engine::Step();  // standing still
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, MaterialsAreCopiedOncePerRenderer) {
    auto shared = std::make_shared<Material>("Standard");
    GameObject* a = CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    // The first call to material() makes the renderer's own copy, and later calls return that same
    // copy. Changing it must reach neither the shared material nor the other renderer.
    std::shared_ptr<Material> own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own);  // the same copy on later calls
    own->SetColorMain(Color::red);
    EXPECT_EQ(shared->color(), Color::white);
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_EQ(Material("Transparent").isTransparent(), true);
    // No queue is set on this material, so the number comes from its shader.
    EXPECT_EQ(Material("SeeThrough").effectiveRenderQueue(), 3100);
}

TEST_F(EffectsTest, PrimitivesHaveOutwardNormalsAndBounds) {
    for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                            PrimitiveType::Cylinder}) {
        auto mesh = Mesh::GetPrimitive(t);
        // Built-in meshes are shared by all who ask for them, so the normals are recalculated on a
        // copy.
        Mesh copy(*mesh);
        copy.RecalculateNormals();
        // Every triangle's winding normal points away from the centre (clockwise fronts).
        for (size_t i = 0; i < copy.triangles.size(); i += 3) {
            const Vector3& p = copy.vertices[copy.triangles[i]];
            // The cross product of two edges follows the order of the corners. These shapes are
            // convex and centred on the origin, so on an outward face the product points the same
            // way as the corner p, and the dot product is positive.
            Vector3 n = Vector3::Cross(copy.vertices[copy.triangles[i + 1]] - p,
                                       copy.vertices[copy.triangles[i + 2]] - p);
            // A triangle with next to no area has no usable direction.
            if (n.sqrMagnitude() < 1e-12f) continue;  // pole slivers
            EXPECT_GT(Vector3::Dot(n, p), 0.0f) << mesh->name << " triangle " << i / 3;
        }
        // Each of these shapes is one unit wide, so it reaches 0.5 to either side.
        EXPECT_NEAR(mesh->bounds().extents.x, 0.5f, 1e-4f) << mesh->name;
    }
    // A copy again, because clearing the shared quad would empty it for everyone else.
    Mesh m(*Mesh::GetPrimitive(PrimitiveType::Quad));
    m.Clear();
    EXPECT_TRUE(m.vertices.empty() && m.triangles.empty());
}

}  // namespace
