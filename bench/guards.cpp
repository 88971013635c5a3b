// The guards' frame, the heaviest per-frame work of the game: N guards turning with vision cones
// rebuilt every frame among 625 walls, one sight ray each to a running player whose physics step
// casts a ground and a wall ray. Per frame: ms (median, p95), rays, heap allocations, and the
// time raw Bullet rayTest needs for the very same rays on the same world (the baseline of the
// ratio). A second, untimed run of the same workload checks every ray: the fast path and the
// general query against an exact double-precision reference (same collider, within 1e-4), and
// against raw Bullet within Bullet's own accuracy (1 mm over the cosine of incidence; it rounds box
// edges by the margin).
//
// The guards are the game's own Enemy components with their FieldOfView cones; a small driver
// (GuardTurner) only turns each one at its rate, since a guard's own turns are half circles. The
// guards never fire (their fire delay is endless), so the runner keeps running all along. A guard
// casts its sight ray only while the runner is within its range and angle, as in the game.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <chrono>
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

// Casts `r` through raw Bullet alone, clipped to the world as the engine clips it, and hands the
// answer and the clipped length to `use`; false when the clip leaves nothing to cast.
template <typename F>
bool RawCast(PhysicsWorld& w, const Ray& r, F&& use) {
    const Vector3 d = r.direction.normalized();
    float len = r.maxDistance;
    if (!w.ClipRay(ToBt(r.origin), ToBt(d), len)) return false;
    const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + d * len);
    MaskedClosest cb(from, to);
    cb.mask = r.mask;
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                 btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    w.bullet()->rayTest(from, to, cb);
    use(cb, len);
    return true;
}

// One answer to a ray: the collider hit (null for none), its distance and normal.
struct Answer {
    const Collider* collider = nullptr;
    double distance = 0;
    Vector3 normal;
};

// The exact reference, independent of the engine's ray code: every static box whose broadphase
// box the segment crosses, tested in double precision (slab test in the box's frame; a box that
// holds the start is skipped, a ray that only touches a box misses it). `ambiguous` tells of a
// ray that comes within 0.1 mm of only touching a box, or meets one within 0.1 mm of its end,
// where float noise may decide either way. Counts the rays it cannot
// answer (a candidate that is not a static box), which this world does not have.
struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

bool ExactReference(PhysicsWorld& w, const Ray& r, std::vector<const btCollisionObject*>& scratch,
                    Answer& best, bool& ambiguous) {
    ambiguous = false;
    const double len = r.direction.magnitude();
    const double d[3] = {r.direction.x / len, r.direction.y / len, r.direction.z / len};
    const double o[3] = {r.origin.x, r.origin.y, r.origin.z};
    const double reach = std::min<double>(r.maxDistance, 1e4);
    const btVector3 from = ToBt(r.origin);
    const btVector3 to(static_cast<float>(o[0] + d[0] * reach),
                       static_cast<float>(o[1] + d[1] * reach),
                       static_cast<float>(o[2] + d[2] * reach));
    scratch.clear();
    Candidates cb;
    cb.out = &scratch;
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i)
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    cb.m_signs[0] = cb.m_rayDirectionInverse[0] < 0;
    cb.m_signs[1] = cb.m_rayDirectionInverse[1] < 0;
    cb.m_signs[2] = cb.m_rayDirectionInverse[2] < 0;
    cb.m_lambda_max = dir.dot(to - from);
    // Widened so that the reference never leans on Bullet's box edges.
    const btVector3 slack(0.01f, 0.01f, 0.01f);
    w.bullet()->getBroadphase()->rayTest(from, to, cb, -slack, slack);
    bool answerable = true;
    best = Answer{};
    double bestT = reach;
    for (const btCollisionObject* obj : scratch) {
        if (obj->getUserIndex() != kOwnerCollider) {
            // A body: unanswerable only if the mask reaches one of its colliders.
            const auto* body = static_cast<const BodyState*>(obj->getUserPointer());
            for (const ColliderState* part : body->parts)
                if ((r.mask >> (part->owner->gameObject()->layer & 31)) & 1) answerable = false;
            continue;
        }
        const auto* s = static_cast<const ColliderState*>(obj->getUserPointer());
        const Collider* c = s->owner;
        if (c->isTrigger && !Physics::queriesHitTriggers()) continue;
        if (!((r.mask >> (c->gameObject()->layer & 31)) & 1)) continue;
        if (s->body || s->kind != ShapeKind::Box) {
            answerable = false;
            continue;
        }
        const btVector3 h =
            static_cast<const btBoxShape*>(s->shape.get())->getHalfExtentsWithMargin();
        const btTransform& pose = obj->getWorldTransform();
        const btMatrix3x3& m = pose.getBasis();
        double a[3], v[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = v[i] = 0;
            for (int k = 0; k < 3; ++k) {
                a[i] += static_cast<double>(m[k][i]) *
                        (o[k] - static_cast<double>(pose.getOrigin()[k]));
                v[i] += static_cast<double>(m[k][i]) * d[k];
            }
        }
        if (std::fabs(a[0]) <= h[0] + 1e-5 && std::fabs(a[1]) <= h[1] + 1e-5 &&
            std::fabs(a[2]) <= h[2] + 1e-5)
            continue;  // holds the start
        double t0 = -1e300, t1 = 1e300;
        int axis = -1;
        bool miss = false;
        for (int i = 0; i < 3; ++i) {
            if (v[i] == 0) {
                if (std::fabs(std::fabs(a[i]) - h[i]) < 1e-4) ambiguous = true;  // in a face plane
                miss = miss || !(std::fabs(a[i]) < h[i]);
                continue;
            }
            double lo = (-h[i] - a[i]) / v[i], hi = (h[i] - a[i]) / v[i];
            if (lo > hi) std::swap(lo, hi);
            if (lo > t0) {
                t0 = lo;
                axis = i;
            }
            t1 = std::min(t1, hi);
        }
        miss = miss || !(t0 < t1);
        // Within 0.1 mm of touching a corner or an edge, or of the ray's end: float noise decides.
        if (t0 > -1e-4 && t0 < reach + 1e-4 &&
            (std::fabs(t1 - t0) < 1e-4 || std::fabs(t0 - reach) < 1e-4))
            ambiguous = true;
        if (miss || axis < 0 || t0 < 0 || t0 > bestT) continue;
        bestT = t0;
        btVector3 n(0, 0, 0);
        n[axis] = v[axis] > 0 ? -1.0f : 1.0f;
        best.collider = c;
        best.distance = t0;
        best.normal = FromBt(m * n);
    }
    return answerable;
}

// Whether a box collider's surface point lies where Bullet rounds the box: within its margin of
// an edge.
bool OnRoundedEdge(const Collider* c, const Vector3& point) {
    const ColliderState* s = c->state();
    if (s->kind != ShapeKind::Box) return false;
    const auto* box = static_cast<const btBoxShape*>(s->shape.get());
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btVector3 q = PhysicsWorld::ShapePose(*s).invXform(ToBt(point));
    int near = 0;
    for (int i = 0; i < 3; ++i) near += std::fabs(q[i]) > h[i] - box->getMargin() - 1e-4f;
    return near >= 2;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_GuardsFrame(benchmark::State& state) {
    const int guards = static_cast<int>(state.range(0));
    std::vector<Ray> rays;
    rays.reserve(1 << 18);
    std::vector<double> frameMs, rawMs;
    frameMs.reserve(600);
    rawMs.reserve(600);
    long rayCount = 0, allocs = 0, maxAllocs = 0, hits = 0;
    long grazingRays = 0, offExactCollider = 0, offExactDistance = 0, fastVsGeneral = 0,
         unreferenced = 0;
    long offRaw = 0, roundedEdge = 0, withinMillimetre = 0, rawMissed = 0, rawOther = 0;
    double maxDiff = 0, maxRawDiff = 0;
    std::vector<const btCollisionObject*> scratch;
    scratch.reserve(4096);
    long fallbacks = 0;
    for (auto _ : state) {
        // Two runs of the same workload: the first times the frames and the raw rays, the second
        // checks every ray, so that the checks do not cool the caches between timed frames.
        for (const bool checking : {false, true}) {
            Engine::Reset();
            BuildLevel(guards);
            PhysicsWorld& w = PhysicsWorld::Get();
            for (int i = 0; i < 120; ++i) Engine::Step();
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
                w.rayObserver = nullptr;
                if (!checking) {
                    fallbacks += w.staticRays.fallbacks() - f0;
                    allocs += frameAllocs;
                    maxAllocs = std::max(maxAllocs, frameAllocs);
                    frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                    rayCount += static_cast<long>(rays.size());
                    // The same rays through raw Bullet alone.
                    const auto r0 = Clock::now();
                    for (const Ray& r : rays)
                        RawCast(w, r, [&](const MaskedClosest& cb, float) { hits += cb.hasHit(); });
                    const auto r1 = Clock::now();
                    rawMs.push_back(std::chrono::duration<double, std::milli>(r1 - r0).count());
                    continue;
                }
                // Every ray, untimed: the fast path against the general query and the exact
                // reference (same collider, distance within 1e-4), and against raw Bullet within
                // Bullet's own accuracy.
                for (const Ray& r : rays) {
                    RaycastHit fastHit, generalHit;
                    Answer fast, general, exact, raw;
                    if (Physics::Raycast(r.origin, r.direction, fastHit, r.maxDistance, r.mask))
                        fast = {fastHit.collider.Get(), fastHit.distance, fastHit.normal};
                    w.staticRayFastPath = false;
                    if (Physics::Raycast(r.origin, r.direction, generalHit, r.maxDistance, r.mask))
                        general = {generalHit.collider.Get(), generalHit.distance,
                                   generalHit.normal};
                    w.staticRayFastPath = true;
                    bool grazing = false;
                    if (!ExactReference(w, r, scratch, exact, grazing)) {
                        ++unreferenced;
                        continue;
                    }
                    for (const Answer* a : {&fast, &general}) {
                        if (a->collider != exact.collider) {
                            if (grazing)
                                ++grazingRays;
                            else
                                ++offExactCollider;
                        } else if (a->collider) {
                            const double dd = std::fabs(a->distance - exact.distance);
                            maxDiff = std::max(maxDiff, dd);
                            if (dd > 1e-4 || Vector3::Dot(a->normal, exact.normal) < 0.9999f)
                                ++offExactDistance;
                        }
                    }
                    if (fast.collider != general.collider ||
                        std::fabs(fast.distance - general.distance) > 1e-4)
                        ++fastVsGeneral;
                    // Raw Bullet stops its step-wise cast once within 1 mm of the box (rounded by
                    // its margin at the edges): along the ray that is 1 mm over the cosine of the
                    // angle of incidence.
                    const Vector3 d = r.direction.normalized();
                    RawCast(w, r, [&](const MaskedClosest& cb, float len) {
                        if (!cb.hasHit()) return;
                        raw.collider = PhysicsWorld::ColliderOf(cb.m_collisionObject, -1);
                        raw.distance = static_cast<double>(cb.m_closestHitFraction) * len;
                    });
                    const Vector3 exactPoint =
                        r.origin + d * static_cast<float>(exact.collider ? exact.distance : 0);
                    const bool rounded =
                        exact.collider && OnRoundedEdge(exact.collider, exactPoint);
                    const double incidence =
                        exact.collider
                            ? std::max(1e-3, -static_cast<double>(Vector3::Dot(d, exact.normal)))
                            : 1.0;
                    const double tolerance = 1e-3 / incidence + 1e-4;
                    if (raw.collider == exact.collider) {
                        if (exact.collider) {
                            const double dd = std::fabs(raw.distance - exact.distance);
                            maxRawDiff = std::max(maxRawDiff, dd);
                            if (dd > tolerance && !rounded) ++offRaw;
                            if (dd > tolerance && rounded) ++roundedEdge;
                        }
                    } else if (rounded) {
                        ++roundedEdge;  // the ray clips an edge Bullet rounds away
                    } else if (!exact.collider && raw.collider) {
                        // Bullet hits what the ray passes within its 1 mm of.
                        const Vector3 p = r.origin + d * static_cast<float>(raw.distance);
                        const btVector3 q =
                            PhysicsWorld::ClosestPoint(*raw.collider->state(), ToBt(p));
                        if ((q - ToBt(p)).length() > 1.1e-3f)
                            ++offRaw;
                        else
                            ++withinMillimetre;
                    } else if (exact.collider && !raw.collider) {
                        ++rawMissed;  // Bullet's cast gives up on the box (seen on the 200 floor)
                    } else {
                        ++rawOther;
                    }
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
    // Agreement over every ray the reference can answer (all here: static boxes only). With the
    // exact reference (fast path and general query each): another collider or none (apart:
    // where the ray comes within 0.1 mm of only touching a box or of its end), and hits
    // more than 1e-4 away (or with another normal); the largest difference. Fast path against
    // general query. With raw Bullet: same-collider hits beyond its accuracy (goal 0), rays where
    // it rounds a box edge, rays it hits within its 1 mm although they pass the box, rays it
    // misses although they meet a face away from any edge, other colliders, and the largest
    // difference.
    state.counters["exact_other_collider"] = static_cast<double>(offExactCollider);
    state.counters["exact_distance_over_1e-4"] = static_cast<double>(offExactDistance);
    state.counters["exact_max_distance_difference"] = maxDiff;
    state.counters["exact_grazing_other_collider"] = static_cast<double>(grazingRays);
    state.counters["exact_unanswered_rays"] = static_cast<double>(unreferenced);
    state.counters["fast_vs_general_differ"] = static_cast<double>(fastVsGeneral);
    state.counters["bullet_beyond_its_accuracy"] = static_cast<double>(offRaw);
    state.counters["bullet_rounded_edge_rays"] = static_cast<double>(roundedEdge);
    state.counters["bullet_within_1mm_rays"] = static_cast<double>(withinMillimetre);
    state.counters["bullet_missed_hits"] = static_cast<double>(rawMissed);
    state.counters["bullet_other_collider"] = static_cast<double>(rawOther);
    state.counters["bullet_max_distance_difference"] = maxRawDiff;
    Engine::Reset();
}
BENCHMARK(BM_GuardsFrame)->Arg(10)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
