// The validator's level rules on small hand-made levels: one floor, one runner, one end, and each
// case breaks one rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/flow/end_point.h"
#include "game/flow/level_content_check.h"
#include "game/flow/level_loader.h"
#include "game/flow/level_route.h"
#include "game/player/character.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Feeds LevelContentCheck small levels built in code and compares the text of the errors it
// reports. SetUp loads the project content first, because Add looks layers up by name. The
// builders put inactive objects into a shared list, and Errors passes that list to the checker and
// returns the messages as strings. A table case starts from the sound level, changes one thing and
// expects either no error or a single one. The loader rule is tested separately, against a build
// list set by hand.
class LevelContentCheckTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        std::vector<engine::ContentError> errors;
        ASSERT_TRUE(engine::Content::Initialize(errors));  // the project's layers
    }

    // A sleeping object (nothing wakes), placed and kept in the level's list.
    GameObject* Add(const std::string& name, Vector3 at, const char* layer = "Default") {
        GameObject* go = GameObject::Create(name);
        // Has to happen before the callers add components, which would otherwise be added to an
        // active object.
        go->SetActive(false);
        go->layer = engine::LayerMask::NameToLayer(layer);
        go->transform()->SetPosition(at);
        objects.push_back(go);
        return go;
    }
    // A floor of the given size whose top is at `at`.y.
    void Floor(Vector3 at, Vector3 size) {
        auto* box = Add("floor", at, "Ground")->AddComponent<engine::BoxCollider>();
        // Moves the box down by half its height, so a floor of height 1 spans from 1 below at.y up
        // to at.y.
        box->center = Vector3(0, -size.y / 2, 0);
        box->size = size;
    }
    // The sound level: a floor from z -5 to 15, the runner at the origin, an end at z 12.
    void SoundLevel() {
        // The order of these three lines matters: cases reach the runner as objects[1] and the end
        // as objects[2]. Anything a case adds comes after them.
        Floor({0, 0, 5}, {10, 1, 20});
        Add("Runner", {0, 0, 0})->AddComponent<game::Character>();
        Add("End", {0, 0, 12})->AddComponent<game::EndPoint>();
    }
    // Adds a patrolling guard and its route, whose points are child objects placed in world space.
    // The guard stands on the first point, or at the origin when the list is empty. Only the route
    // and the guard enter the level's list; the points hang under the route and go away with it.
    game::Enemy* Patroller(const std::vector<Vector3>& points) {
        GameObject* route = Add("route", {0, 0, 0});
        for (const Vector3& p : points) {
            GameObject* pt = GameObject::Create("point");
            pt->transform()->SetParent(route->transform(), false);
            pt->transform()->SetPosition(p);
        }
        auto* e = Add("Guard", points.empty() ? Vector3() : points[0], "Enemy")
                      ->AddComponent<game::Enemy>();
        e->aiStyle = game::Enemy::AIStyle::Patrol;
        e->points = route;
        return e;
    }
    std::vector<std::string> Errors() {
        std::vector<engine::ContentError> errors;
        // The path is just a label here; the case loop checks that it starts each message.
        game::LevelContentCheck::Check("scenes/test.json", objects, errors);
        std::vector<std::string> out;
        for (const auto& e : errors) out.push_back(e.ToString());
        return out;
    }

    std::vector<GameObject*> objects;
};

TEST_F(LevelContentCheckTest, EachBrokenRuleIsNamedAndASoundLevelPasses) {
    struct Case {
        const char* what;
        std::function<void(LevelContentCheckTest&)> breakIt;
        const char* expected;  // a part of the one error; "" for none
    };
    const Case cases[] = {
        {"sound", [](LevelContentCheckTest&) {}, ""},
        {"sound patrol",
         [](LevelContentCheckTest& t) {
             t.Patroller({{-2, 0, 6}, {2, 0, 6}});
         },
         ""},
        {"a ramp-free drop: runner above a lower floor",
         [](LevelContentCheckTest& t) {
             // This floor covers z 25 to 35 with its top at -1.6, so it is lower than the main
             // floor and separated from it by a gap. Neither counts as an error.
             t.Floor({0, -1.6f, 30}, {10, 1, 10});
         },
         ""},
        {"a floor marking drawn only, with no collider",
         [](LevelContentCheckTest& t) {
             t.Add("stripe", {0, 0.005f, 6});
         },
         ""},
        {"a floor marking with a collider",
         [](LevelContentCheckTest& t) {
             // The top is at 0.005 and the box is 0.01 tall, so it sticks out of the floor by half
             // its height. The drawn stripe above sits at the same height and passes because it
             // has no collider.
             t.Floor({0, 0.005f, 6}, {10, 0.01f, 1});
         },
         "object 'floor': a solid collider only 0.010000 m tall is a lip"},
        {"second end point",
         [](LevelContentCheckTest& t) {
             t.Add("End2", {0, 0, 8})->AddComponent<game::EndPoint>();
         },
         "exactly one end point (EndPoint), this one has 2"},
        {"runner in the air",
         [](LevelContentCheckTest& t) {
             t.objects[1]->transform()->SetPosition({0, 1.5f, 0});
         },
         "object 'Runner': the character does not start on ground"},
        {"runner past the floor's side",
         [](LevelContentCheckTest& t) {
             // The floor is 10 wide and centred on x 0, so it ends at x 5 and the runner stands
             // half a unit beyond it, though at the right height.
             t.objects[1]->transform()->SetPosition({5.5f, 0, 0});
         },
         "object 'Runner': the character does not start on ground"},
        {"one-point patrol",
         [](LevelContentCheckTest& t) {
             t.Patroller({{0, 0, 6}});
         },
         "route 'route' has 1 point(s); a patrol needs at least two"},
        {"patrol point in the air",
         [](LevelContentCheckTest& t) {
             // The first point is on the floor and the second hangs 2 above it, so the error has
             // to come from the second.
             t.Patroller({{0, 0, 6}, {0, 2, 9}});
         },
         "point 'point' of route 'route' is not on the floor"},
        {"route below the fall height",
         [](LevelContentCheckTest& t) {
             auto* r = t.Add("Route", {0, 0, 0})->AddComponent<game::LevelRoute>();
             // A valid step goes first, so the index in the message is tested too: steps count
             // from 0 and the low one is step 1.
             r->steps.push_back({game::RouteStep::Action::Run, {0, 0, 6}});
             r->steps.push_back({game::RouteStep::Action::Run, {0, -31, 9}});
         },
         "step 1 of the route is at y -31"},
        {"end below the fall height",
         [](LevelContentCheckTest& t) {
             // Only the height changes; x and z stay where the sound level put them. A height of
             // exactly -30 is already rejected for the end.
             t.objects[2]->transform()->SetPosition({0, -30, 12});
         },
         "the end point is at y -30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous case, since all cases share one fixture. The list is emptied
        // right after, because its pointers are dangling once the objects are destroyed.
        for (GameObject* go : objects) engine::DestroyImmediate(go);
        objects.clear();
        SoundLevel();
        c.breakIt(*this);
        const auto errors = Errors();
        // An empty expected text means a valid level. It needs its own branch, because find("")
        // succeeds on any message.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        } else {
            // Exactly one error is required, so a case that trips a second rule by accident fails
            // too. It is fatal because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
            EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(errors[0].rfind("scenes/test.json: ", 0), 0u) << errors[0];
        }
    }
}

TEST_F(LevelContentCheckTest, TheLoadersScenesMustAllBeInTheBuildList) {
    // The list holds level0 but not level1, so of the loader's two entries just the second is
    // wrong, and its message carries index 1.
    engine::SceneManager::SetBuildList(
        {{"start", "scenes/start.json"}, {"level0", "scenes/level0.json"}});
    game::LevelLoader loader;
    loader.scenes.resize(2);
    loader.scenes[0].scenePath = "scenes/level0.json";
    loader.scenes[1].scenePath = "scenes/level1.json";
    std::vector<engine::ContentError> errors;
    game::LevelContentCheck::CheckLoader("assets/level_loader.json", loader, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "assets/level_loader.json: /fields/scenes/1: level scene 'scenes/level1.json' is not "
              "in the build list (project.json scenes)");
}

}  // namespace
