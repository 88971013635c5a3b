// Level rules the loader cannot know.
#include "game/flow/level_content_check.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/flow/end_point.h"
#include "game/flow/level_loader.h"
#include "game/flow/level_route.h"
#include "game/player/character.h"
#include "kitbag/procedural/solid_block.h"

namespace game {

namespace {

// Finds mistakes in a built level that would not stop it from loading. Check walks the objects
// once and appends an error for each finding instead of stopping at the first. Character starts
// and patrol points go through OnGround, which scans the whole object list again, so the list has
// to be complete before Check runs. LocalBox supplies the box for both the ground test and the
// collider height rule. CheckLoader is separate and compares a loader's levels with the build
// list.
bool GroundLayer(int layer) {
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int noJump = engine::LayerMask::NameToLayer("GroundWithoutJumping");
    return layer == ground || layer == noJump;
}

std::string Where(const engine::GameObject* go) {
    return "object '" + go->name + "'";
}

// The local box of a collider: a building block's own extent (its collider is fitted only when
// it wakes, and content checks build objects asleep), else a box's own, a mesh's vertex bounds.
bool LocalBox(const engine::Collider* c, engine::Vector3& lo, engine::Vector3& hi) {
    // This comes before the collider types, so on a block's object every collider reports the
    // block's box.
    if (auto* block = c->gameObject()->GetComponent<kitbag::SolidBlock>()) {
        lo = block->Min();
        hi = block->Max();
        return true;
    }
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
        lo = box->center - box->size * 0.5f;
        hi = box->center + box->size * 0.5f;
        return true;
    }
    if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(c)) {
        const auto& v = mesh->vertices();
        // Without vertices there is no box, and callers skip the collider.
        if (v.empty()) return false;
        // Starting from a real vertex keeps the origin out of the box: heights 2 to 3 give 2 to 3,
        // not 0 to 3.
        lo = hi = v.front();
        for (const engine::Vector3& p : v) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        return true;
    }
    return false;
}

}  // namespace

// Moves the point into each solid ground collider's local space to test x and z, then compares
// heights in world space. One match is enough.
bool LevelContentCheck::OnGround(const engine::Vector3& p,
                                 const std::vector<engine::GameObject*>& objects) {
    constexpr float kEdge = 0.05f;  // metres: a point exactly on the rim still stands
    for (engine::GameObject* go : objects) {
        if (!GroundLayer(go->layer)) continue;
        for (engine::Collider* c : go->GetComponents<engine::Collider>()) {
            engine::Vector3 lo, hi;
            if (c->isTrigger || !LocalBox(c, lo, hi)) continue;
            engine::Transform* t = go->transform();
            const engine::Vector3 lp = t->InverseTransformPoint(p);
            const engine::Vector3 s = t->lossyScale();
            // The margin is in metres but the box is local, so it is divided by the scale: at
            // scale 10 it becomes 0.005. The lower bound avoids dividing by zero on a flattened
            // object.
            const float mx = kEdge / std::max(std::abs(s.x), 1e-4f);
            const float mz = kEdge / std::max(std::abs(s.z), 1e-4f);
            if (lp.x < lo.x - mx || lp.x > hi.x + mx || lp.z < lo.z - mz || lp.z > hi.z + mz)
                continue;
            const float top = t->TransformPoint({lp.x, hi.y, lp.z}).y;
            const float bottom = t->TransformPoint({lp.x, lo.y, lp.z}).y;
            // For a block the shape decides, whatever its collider type; a mesh collider counts as
            // sloped only on an object without a block.
            const auto* block = go->GetComponent<kitbag::SolidBlock>();
            const bool mesh = block ? block->shape == kitbag::SolidBlock::Shape::Ramp
                                    : dynamic_cast<engine::MeshCollider*>(c) != nullptr;
            // A ramp's top slopes: anywhere between its foot and its crest counts.
            const float low = mesh ? std::min(top, bottom) : top;
            // A flat floor with its top at 2 accepts 2 give or take the tolerance; a ramp from 0
            // to 3 accepts that whole span, widened by the tolerance at both ends.
            if (p.y >= low - kGroundTolerance && p.y <= std::max(top, bottom) + kGroundTolerance)
                return true;
        }
    }
    return false;
}

void LevelContentCheck::Check(const std::string& file,
                              const std::vector<engine::GameObject*>& objects,
                              std::vector<engine::ContentError>& errors) {
    auto error = [&](const std::string& what) { errors.push_back({file, "", what}); };

    int ends = 0;
    int characters = 0;
    for (engine::GameObject* go : objects) {
        for (engine::Collider* c : go->GetComponents<engine::Collider>()) {
            engine::Vector3 lo, hi;
            if (c->isTrigger || !LocalBox(c, lo, hi)) continue;
            // Local height times vertical scale: a box 0.4 tall at scale 0.5 counts as 0.2 m. The
            // absolute value keeps a mirrored object from measuring negative.
            const float tall = (hi.y - lo.y) * std::abs(go->transform()->lossyScale().y);
            if (tall < kThinCollider)
                error(Where(go) + ": a solid collider only " + std::to_string(tall) +
                      " m tall is a lip that guards and the runner catch on; a floor marking " +
                      "needs no collider (prefabs/blocks/stripe.json)");
        }
        // Counts components, not objects, so two on one object make two ends.
        for (EndPoint* e : go->GetComponents<EndPoint>()) {
            (void)e;
            ++ends;
            const engine::Vector3 p = go->transform()->position();
            if (p.y <= kFallHeight)
                error(Where(go) + ": the end point is at y " + std::to_string(p.y) +
                      ", at or below the fall-death height " + std::to_string(kFallHeight));
        }
        for (Character* c : go->GetComponents<Character>()) {
            (void)c;
            ++characters;
            const engine::Vector3 p = go->transform()->position();
            // The object's position is taken as the feet, so its pivot has to lie at ground
            // height.
            if (!OnGround(p, objects))
                error(Where(go) + ": the character does not start on ground (no solid Ground or " +
                      "GroundWithoutJumping collider under its feet)");
        }
        for (Enemy* e : go->GetComponents<Enemy>()) {
            // Guards with another style need no route.
            if (e->aiStyle != Enemy::AIStyle::Patrol) continue;
            engine::GameObject* route = e->points.Get();
            if (!route) {
                error(Where(go) + ": a patrolling guard without a route (Enemy.points)");
                continue;
            }
            engine::Transform* rt = route->transform();
            int points = 0;
            // Only direct children are route points. One off the floor still counts towards the
            // two, so two floating points give two errors and no third about the number.
            for (int i = 0; i < rt->childCount(); ++i) {
                engine::Transform* pt = rt->GetChild(i);
                ++points;
                if (!OnGround(pt->position(), objects))
                    error(Where(go) + ": point '" + pt->gameObject()->name + "' of route '" +
                          route->name + "' is not on the floor");
            }
            if (points < 2)
                error(Where(go) + ": route '" + route->name + "' has " + std::to_string(points) +
                      " point(s); a patrol needs at least two");
        }
        for (LevelRoute* r : go->GetComponents<LevelRoute>()) {
            for (size_t i = 0; i < r->steps.size(); ++i) {
                const RouteStep& s = r->steps[i];
                // Only these two actions have their point's height checked.
                if (s.action != RouteStep::Action::Run && s.action != RouteStep::Action::Hold)
                    continue;
                if (s.point.y <= kFallHeight)
                    error(Where(go) + ": step " + std::to_string(i) + " of the route is at y " +
                          std::to_string(s.point.y) + ", at or below the fall-death height");
            }
        }
    }
    // The totals are known only after the loop; none and several are both errors.
    if (ends != 1)
        error("a level has exactly one end point (EndPoint), this one has " + std::to_string(ends));
    if (characters != 1)
        error("a level has exactly one character (Character), this one has " +
              std::to_string(characters));
}

// Unlike Check, this gives each error the path of the field at fault.
void LevelContentCheck::CheckLoader(const std::string& file, const LevelLoader& loader,
                                    std::vector<engine::ContentError>& errors) {
    const auto& build = engine::SceneManager::BuildList();
    if (loader.scenes.empty())
        errors.push_back({file, "/fields/scenes", "the level list is empty"});
    // The index in the error counts from zero, so the third level is reported as /fields/scenes/2.
    // Paths must match exactly, including letter case.
    for (size_t i = 0; i < loader.scenes.size(); ++i) {
        const std::string& path = loader.scenes[i].scenePath;
        const bool listed =
            std::any_of(build.begin(), build.end(),
                        [&](const engine::SceneEntry& e) { return e.path == path; });
        if (!listed)
            errors.push_back(
                {file, "/fields/scenes/" + std::to_string(i),
                 "level scene '" + path + "' is not in the build list (project.json scenes)"});
    }
}

}  // namespace game
