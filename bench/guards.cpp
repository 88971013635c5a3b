// The guards' frame, the heaviest per-frame work of the game: N guards turning with vision cones
// rebuilt every frame among 625 walls, one sight ray each to a running player whose physics step
// casts a ground and a wall ray. Per frame: ms (median, p95), rays, heap allocations, and the
// time raw Bullet rayTest needs for the very same rays on the same world (the baseline of the
// ratio). Every ray is also checked against Bullet's general query.
//
// The guards are the game's own Enemy components with their FieldOfView cones; a small driver
// (GuardTurner) only turns each one at its rate, since a guard's own turns are half circles. The
// guards never fire (their fire delay is endless), so the runner keeps running all along. A guard
// casts its sight ray only while the runner is within its range and angle, as in the game.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/internal/physics_world_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/enemy.h"
#include "game/enemies/field_of_view.h"
#include "game/flow/game_controller.h"
#include "game/player/character.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int WALLS = 8;
constexpr int PLAYER = 9;
constexpr int GROUND = 10;
constexpr int WALL_MASK = 1 << WALLS;
constexpr int GROUND_MASK = (1 << GROUND) | (1 << WALLS);

Transform* gPlayer = nullptr;

// The player: runs at 4 units/s along a clear lane, a ground ray and a wall ray every step.
class BenchRunner : public Behaviour {
    HUSHRUN_TYPE(BenchRunner, Behaviour)
public:
    Rigidbody* body = nullptr;
    void FixedUpdate() override {
        const Vector3 p = transform()->position();
        RaycastHit hit;
        Physics::Raycast(p + Vector3{0, 0.5f, 0}, Vector3::down, hit, 1.5f, GROUND_MASK);
        Physics::Raycast(p + Vector3{0, 0.9f, 0}, Vector3::right, hit, 1.0f, WALL_MASK);
        const Vector3 v = body->velocity();
        body->SetVelocity({4, v.y, 0});
    }
};

// Turns its guard at its rate about the vertical (the guard's own sight test does the rest).
class GuardTurner : public Behaviour {
    HUSHRUN_TYPE(GuardTurner, Behaviour)
public:
    float yaw = 0;
    float rate = 0;  // degrees per second
    void Update() override {
        yaw += rate * Time::deltaTime;
        transform()->SetEulerAngles({0, yaw, 0});
    }
};

// A fixed pseudo-random sequence (the same in every run).
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

void BuildLevel(int guards) {
    GameObject* floor = GameObject::Create("floor");
    floor->layer = GROUND;
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
    int n = 0;
    for (int ix = 0; ix < 25; ++ix) {
        for (int iz = 0; iz < 25; ++iz, ++n) {
            GameObject* wall = GameObject::Create("wall");
            wall->layer = WALLS;
            wall->transform()->SetPosition({-96.0f + 8 * ix, 1, -96.0f + 8 * iz});
            wall->AddComponent<BoxCollider>()->size =
                n % 2 ? Vector3{0.4f, 2, 2} : Vector3{2, 2, 0.4f};
        }
    }
    GameObject* player = GameObject::Create("player");
    player->layer = PLAYER;
    // A lane between wall rows (walls reach z = 8k +- 1).
    player->transform()->SetPosition({-40, 0.02f, 4});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    auto* body = player->AddComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezeRotation;
    player->AddComponent<BenchRunner>()->body = body;
    gPlayer = player->transform();
    // What the guards look at: the game's character, switched off (the bench runner moves it).
    auto* character = player->AddComponent<game::Character>();
    character->SetEnabled(false);
    GameObject* services = GameObject::Create("services");
    auto* controller = services->AddComponent<game::GameController>();
    controller->player = character;
    controller->gameStarted = true;
    Lcg rng{12345};
    for (int i = 0; i < guards; ++i) {
        const int cell = (i * 389) % 576;
        const float cx = -92.0f + 8 * static_cast<float>(cell % 24);
        const float cz = -92.0f + 8 * static_cast<float>(cell / 24);
        const float angle = rng.Next() * 6.2831853f, radius = 2.5f * std::sqrt(rng.Next());
        GameObject* guard = GameObject::Create("guard");
        guard->transform()->SetPosition(
            {cx + radius * std::cos(angle), 0, cz + radius * std::sin(angle)});
        auto* g = guard->AddComponent<GuardTurner>();
        g->yaw = static_cast<float>((37 * i) % 360);
        g->rate = (10 + 30 * rng.Next()) * (rng.Next() < 0.5f ? -1.0f : 1.0f);
        guard->transform()->SetEulerAngles({0, g->yaw, 0});
        auto* enemy = guard->AddComponent<game::Enemy>();
        enemy->visionDistance = 20;  // a sight range of 10, the cone's radius
        enemy->visionAng = 90;
        enemy->lookTime = 1e9f;  // its own turns would be half circles: the turner turns it
        enemy->fireDelay = 1e9f;
        enemy->wallsMask = WALL_MASK;
        GameObject* cone = GameObject::Create("cone");
        cone->transform()->SetParent(guard->transform(), false);
        cone->transform()->SetLocalPosition({0, 0.1f, 0});
        auto* filter = cone->AddComponent<MeshFilter>();
        cone->AddComponent<MeshRenderer>();
        auto* fov = cone->AddComponent<game::FieldOfView>();
        fov->obstacleMask = WALL_MASK;
        fov->meshResolution = 0.5f;
        fov->edgeResolveIterations = 4;
        fov->edgeDstThreshold = 0.5f;
        fov->viewMeshFilter = filter;
        enemy->cone = fov;  // the guard sets the radius and angle and starts the cone
    }
    Physics::SyncTransforms();
}

struct Ray {
    Vector3 origin, direction;
    float maxDistance;
    int mask;
};

void Record(void* user, const Vector3& origin, const Vector3& direction, float maxDistance,
            int mask) {
    auto* rays = static_cast<std::vector<Ray>*>(user);
    if (rays->size() < rays->capacity()) rays->push_back({origin, direction, maxDistance, mask});
}

// Raw Bullet: the same segment, a callback that only honours the layer mask.
struct MaskedClosest : btCollisionWorld::ClosestRayResultCallback {
    int mask = 0;
    MaskedClosest(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kOwnerCollider) return true;
        const auto* s = static_cast<const ColliderState*>(o->getUserPointer());
        return (mask >> s->owner->gameObject()->layer) & 1;
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

extern "C" __attribute__((noinline)) void GuardsMarker() { asm volatile(""); }
void BM_GuardsFrame(benchmark::State& state) {
    const int guards = static_cast<int>(state.range(0));
    Engine::Reset();
    BuildLevel(guards);
    PhysicsWorld& w = PhysicsWorld::Get();
    std::vector<Ray> rays;
    rays.reserve(1 << 18);
    for (int i = 0; i < 120; ++i) Engine::Step();
    std::vector<double> frameMs, rawMs;
    frameMs.reserve(600);
    rawMs.reserve(600);
    long rayCount = 0, allocs = 0, maxAllocs = 0, mismatches = 0, otherCollider = 0, hits = 0;
    double maxDiff = 0;
    long fallbacks = 0;
    GuardsMarker();
    for (auto _ : state) {
        for (int frame = 0; frame < 600; ++frame) {
            rays.clear();
            w.rayObserver = Record;
            w.rayObserverUser = &rays;
            const long f0 = w.staticRays.fallbacks();
            const long a0 = bench_support::Allocations();
            const auto t0 = Clock::now();
            Engine::Step();
            const auto t1 = Clock::now();
            const long frameAllocs = bench_support::Allocations() - a0;
            fallbacks += w.staticRays.fallbacks() - f0;
            w.rayObserver = nullptr;
            allocs += frameAllocs;
            maxAllocs = std::max(maxAllocs, frameAllocs);
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            rayCount += static_cast<long>(rays.size());
            if (getenv("GUARDS_FRAME_ONLY")) { rawMs.push_back(1); continue; }
            // The same rays through raw Bullet alone.
            const auto r0 = Clock::now();
            for (const Ray& r : rays) {
                const Vector3 d = r.direction.normalized();
                float len = r.maxDistance;
                if (!w.ClipRay(ToBt(r.origin), ToBt(d), len)) continue;
                const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + d * len);
                MaskedClosest cb(from, to);
                cb.mask = r.mask;
                cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                             btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                w.bullet()->rayTest(from, to, cb);
                hits += cb.hasHit();
            }
            const auto r1 = Clock::now();
            rawMs.push_back(std::chrono::duration<double, std::milli>(r1 - r0).count());
            // Every ray agrees with the general query: collider, distance, normal.
            for (const Ray& r : rays) {
                RaycastHit fast, general;
                const bool f = Physics::Raycast(r.origin, r.direction, fast, r.maxDistance, r.mask);
                w.staticRayFastPath = false;
                const bool g =
                    Physics::Raycast(r.origin, r.direction, general, r.maxDistance, r.mask);
                w.staticRayFastPath = true;
                if (f != g || (f && fast.collider != general.collider)) {
                    ++otherCollider;
                    fprintf(stderr, "MISMATCH o=(%.6f %.6f %.6f) d=(%.6f %.6f %.6f) len=%f mask=%d f=%d g=%d fd=%f gd=%f fc=%p gc=%p\n", r.origin.x, r.origin.y, r.origin.z, r.direction.x, r.direction.y, r.direction.z, r.maxDistance, r.mask, f, g, fast.distance, general.distance, (void*)fast.collider, (void*)general.collider);
                } else if (f) {
                    const double dd = std::fabs(fast.distance - general.distance);
                    maxDiff = std::max(maxDiff, dd);
                    if (dd > 1e-4 || Vector3::Dot(fast.normal, general.normal) < 0.9999f)
                        ++mismatches;
                }
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    const double frameMedian = Percentile(frameMs, 0.5), rawMedian = Percentile(rawMs, 0.5);
    double frameSum = 0, rawSum = 0;
    for (double v : frameMs) frameSum += v;
    for (double v : rawMs) rawSum += v;
    state.counters["frame_ms_median"] = frameMedian;
    state.counters["frame_ms_p95"] = Percentile(frameMs, 0.95);
    state.counters["raw_bullet_rays_ms_median"] = rawMedian;
    state.counters["ratio_frame_to_raw_rays"] = frameSum / rawSum;
    state.counters["rays_per_frame"] = static_cast<double>(rayCount) / 600.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / 600.0;
    state.counters["allocs_max_frame"] = static_cast<double>(maxAllocs);
    state.counters["bullet_fallbacks_per_frame"] = static_cast<double>(fallbacks) / 600.0;
    // Agreement with Bullet's general query over every ray: a different hit or collider, and
    // hits whose distance differs by more than 1e-4 (or whose normals differ).
    state.counters["rays_other_hit_or_collider"] = static_cast<double>(otherCollider);
    state.counters["rays_distance_over_1e-4"] = static_cast<double>(mismatches);
    state.counters["max_distance_difference"] = maxDiff;
    Engine::Reset();
}
BENCHMARK(BM_GuardsFrame)->Arg(10)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
