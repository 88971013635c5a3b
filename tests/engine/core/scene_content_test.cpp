// Scenes from content files: objects, hierarchy and references; prefab instances with overrides
// and nested prefabs; transforms of their own kind; the resolver refusing a broken scene.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/internal/scene_manager_internal.h"

namespace {

using namespace engine;
using namespace content_test;

// Writes JSON content files, loads them as a scene or a project, and inspects the live objects and
// settings that result. A scene entry is either an object of its own or an instance of a prefab
// file, which may itself hold instances. Strings starting with # become references to built
// objects or components, looked up by id within the file that wrote them, and overrides then
// change single fields of one instance. Tests write their files before the load that reads them,
// and loads through SceneManager are followed by Engine::Step before the outcome is checked.
class SceneContentTest : public ContentTest {};

// The type of the field decides what a reference yields. "#b" gives the GameObject for other, its
// Transform for otherTransform, and "#a" gives a Kinds component for squad; "#b/Kinds" names the
// component outright. The path in counter gives a shared asset instead.
TEST_F(SceneContentTest, ObjectsHierarchyAndReferencesLoad) {
    Write("assets/c.json", R"({ "type": "Counter", "fields": { "value": 3 } })");
    Write("scenes/s.json", R"({ "objects": [
        { "id": "a", "name": "Alpha", "layer": "Water", "tag": "Player",
          "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
          "components": [ { "type": "Kinds", "fields": {
              "buddy": "#b/Kinds", "other": "#b", "otherTransform": "#b",
              "squad": ["#a", "#b"], "counter": "assets/c.json",
              "onClick": [ { "target": "#b/Kinds", "method": "Add", "int": 4 },
                           { "target": "#b", "method": "SetActive", "bool": false } ] } } ] },
        { "id": "b", "name": "Beta", "parent": "a", "active": true,
          "components": [ { "type": "Kinds", "fields": { "enabled": false } } ] }
    ] })");
    Scene scene = Load("scenes/s.json");
    ASSERT_EQ(scene.rootCount(), 1);
    GameObject* a = scene.GetRootGameObjects()[0];
    EXPECT_EQ(a->name, "Alpha");
    // No project file is loaded here, so the name Water is looked up in the default layers, where
    // it is 4.
    EXPECT_EQ(a->layer, 4);
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(a->transform()->childCount(), 1);
    GameObject* b = a->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(b->name, "Beta");
    // The child's world position follows the parent's pose.
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));

    auto* ka = a->GetComponent<Kinds>();
    auto* kb = b->GetComponent<Kinds>();
    EXPECT_FALSE(kb->enabled());
    EXPECT_EQ(ka->buddy.Get(), kb);
    EXPECT_EQ(ka->other.Get(), b);
    EXPECT_EQ(ka->otherTransform.Get(), b->transform());
    ASSERT_EQ(ka->squad.size(), 2u);
    EXPECT_EQ(ka->squad[0].Get(), ka);
    EXPECT_EQ(ka->counter->value, 3);
    EXPECT_EQ(ka->counter.Get(), Assets::Get("assets/c.json")) << "one asset for everyone";

    // Runs both entries in the file: Add(4) on b's Kinds, then SetActive(false) on b. That Kinds
    // is disabled, which does not keep the event from calling it.
    ka->onClick.Invoke();
    EXPECT_EQ(kb->lastAmount, 4);
    EXPECT_FALSE(b->activeSelf());
}

// Inside overrides the prefab's root goes by the id of the instance, "g1", not by its id in the
// prefab, "guard". Objects below the root keep their prefab ids, so "gun" is the gun of this
// instance only.
TEST_F(SceneContentTest, PrefabInstancesTakeOverridesOfAnyObjectInside) {
    Write("prefabs/guard.json", R"({ "objects": [
        { "id": "guard", "name": "Guard", "layer": "Default",
          "components": [ { "type": "Kinds", "fields": { "speed": 1, "label": "base",
                            "buddy": "#gun/Kinds" } } ] },
        { "id": "gun", "name": "Gun", "parent": "guard",
          "transform": { "position": [0, 1, 0] },
          "components": [ { "type": "Kinds", "fields": { "count": 6 } } ] }
    ] })");
    Write("scenes/s.json", R"({ "objects": [
        { "id": "player", "name": "Player", "components": [ { "type": "Kinds" } ] },
        { "prefab": "prefabs/guard.json", "id": "g1", "name": "Guard One",
          "transform": { "position": [5, 0, 0] },
          "overrides": {
            "g1": { "Kinds": { "speed": 2.5, "other": "#player" } },
            "gun": { "active": false, "Kinds": { "count": 9 } } } },
        { "prefab": "prefabs/guard.json", "id": "g2" }
    ] })");
    Scene scene = Load("scenes/s.json");
    // The two guns hang under their guards, so only the player and the two instances are roots, in
    // file order.
    ASSERT_EQ(scene.rootCount(), 3);
    GameObject* g1 = scene.GetRootGameObjects()[1];
    GameObject* g2 = scene.GetRootGameObjects()[2];
    // A name on the instance replaces the one in the prefab; g2 gives none and stays Guard.
    EXPECT_EQ(g1->name, "Guard One");
    EXPECT_EQ(g2->name, "Guard");
    EXPECT_EQ(g1->transform()->position(), Vector3(5, 0, 0));

    auto* k1 = g1->GetComponent<Kinds>();
    EXPECT_FLOAT_EQ(k1->speed, 2.5f);
    EXPECT_EQ(k1->label, "base") << "fields not overridden keep the prefab's values";
    EXPECT_EQ(k1->other->name, "Player") << "override references resolve in the scene";
    GameObject* gun1 = g1->transform()->GetChild(0)->gameObject();
    // The prefab's "#gun/Kinds" is resolved once per instance, so each guard points at its own gun
    // and never at the other's.
    EXPECT_EQ(k1->buddy.Get(), gun1->GetComponent<Kinds>()) << "and the prefab's own in itself";
    EXPECT_EQ(gun1->GetComponent<Kinds>()->count, 9);
    EXPECT_FALSE(gun1->activeSelf());

    auto* k2 = g2->GetComponent<Kinds>();
    // The second instance must show the prefab's values, speed 1 and count 6. If overrides were
    // written into the shared prefab data, g1's 2.5 and 9 would turn up here.
    EXPECT_FLOAT_EQ(k2->speed, 1);
    GameObject* gun2 = g2->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(k2->buddy.Get(), gun2->GetComponent<Kinds>());
    EXPECT_EQ(gun2->GetComponent<Kinds>()->count, 6);
    EXPECT_TRUE(gun2->activeSelf());
}

// The Linker sits between the first two Kinds to show that it takes no index: "Kinds[1]" is the
// one labelled second, though it is third in the component list. References use the same index
// form, so "#p/Kinds[2]" is the one labelled third.
TEST_F(SceneContentTest, OverridesAndReferencesReachAComponentOfATypeByIndex) {
    Write("prefabs/pair.json", R"({ "objects": [
        { "id": "pair", "components": [
            { "type": "Kinds", "fields": { "label": "first" } },
            { "type": "Linker" },
            { "type": "Kinds", "fields": { "label": "second" } },
            { "type": "Kinds", "fields": { "label": "third" } } ] } ] })");
    Write("scenes/s.json", R"({ "objects": [
        { "prefab": "prefabs/pair.json", "id": "p",
          "overrides": { "p": { "Kinds[2]": { "count": 3 }, "Kinds[1]": { "count": 2 },
                                "Kinds": { "buddy": "#p/Kinds[2]" } } } }
    ] })");
    Scene scene = Load("scenes/s.json");
    ASSERT_EQ(scene.rootCount(), 1);
    std::vector<Kinds*> kinds = scene.GetRootGameObjects()[0]->GetComponents<Kinds>();
    ASSERT_EQ(kinds.size(), 3u);
    // Counted among components of that type only; a bare type name means index 0.
    EXPECT_EQ(kinds[0]->label, "first");
    // Still the default, so neither of the indexed overrides landed on the first Kinds.
    EXPECT_EQ(kinds[0]->count, 0);
    EXPECT_EQ(kinds[1]->label, "second");
    EXPECT_EQ(kinds[1]->count, 2);
    EXPECT_EQ(kinds[2]->count, 3);
    EXPECT_EQ(kinds[0]->buddy.Get(), kinds[2]);
}

// A path lists instance ids from the outside in, joined by colons. In "weapon:b", weapon is the
// gun instance inside guard.json and b the barrel instance inside gun.json. The same path works
// for a reference within guard.json and for an override in the scene.
TEST_F(SceneContentTest, NestedPrefabsAreAddressedByPath) {
    Write("prefabs/barrel.json", R"({ "objects": [
        { "id": "barrel", "name": "Barrel", "components": [ { "type": "Kinds" } ] } ] })");
    Write("prefabs/gun.json", R"({ "objects": [
        { "id": "gun", "name": "Gun" },
        { "prefab": "prefabs/barrel.json", "id": "b", "parent": "gun",
          "overrides": { "b": { "Kinds": { "count": 2 } } } } ] })");
    Write("prefabs/guard.json", R"({ "objects": [
        { "id": "guard", "name": "Guard", "components": [ { "type": "Kinds", "fields": {
            "buddy": "#weapon:b/Kinds" } } ] },
        { "prefab": "prefabs/gun.json", "id": "weapon", "parent": "guard" } ] })");
    Write("scenes/s.json", R"({ "objects": [
        { "prefab": "prefabs/guard.json", "id": "g",
          "overrides": { "weapon:b": { "Kinds": { "label": "outer" } } } } ] })");
    Scene scene = Load("scenes/s.json");
    GameObject* guard = scene.GetRootGameObjects()[0];
    // Find walks object names, not ids, hence Gun/Barrel where the content files say weapon:b.
    Transform* barrel = guard->transform()->Find("Gun/Barrel");
    ASSERT_NE(barrel, nullptr);
    auto* k = barrel->GetComponent<Kinds>();
    // The two levels of overrides set different fields of the same component, count in gun.json
    // and label in the scene, so both values must survive.
    EXPECT_EQ(k->count, 2) << "the inner prefab's override";
    EXPECT_EQ(k->label, "outer") << "the scene's override, applied last";
    EXPECT_EQ(guard->GetComponent<Kinds>()->buddy.Get(), k);
}

TEST_F(SceneContentTest, ATransformAmongTheComponentsBecomesTheObjectsTransform) {
    Write("scenes/s.json", R"({ "objects": [
        { "id": "panel", "transform": { "position": [1, 0, 0] }, "components": [
            { "type": "Kinds" },
            { "type": "PanelTransform", "fields": { "size": [100, 50] } } ] } ] })");
    Scene scene = Load("scenes/s.json");
    GameObject* go = scene.GetRootGameObjects()[0];
    // The object has one transform, and it must be the PanelTransform itself. The position from
    // the "transform" block has to reach it too, so it is checked along with the panel's own size.
    auto* panel = dynamic_cast<PanelTransform*>(go->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size, Vector2(100, 50));
    EXPECT_EQ(panel->localPosition(), Vector3(1, 0, 0));
    // Kinds and the PanelTransform. A third entry would mean that a plain Transform was left
    // beside the panel.
    EXPECT_EQ(go->GetAllComponents().size(), 2u);
}

// The bad scene gives text for speed, which is a number. The good one is loaded first so that
// there is a running game to lose.
TEST_F(SceneContentTest, ABrokenSceneDoesNotLoadAndTheGameStaysWhereItIs) {
    Write("scenes/good.json", R"({ "objects": [ { "name": "Keeper",
        "components": [ { "type": "Kinds" } ] } ] })");
    Write("scenes/bad.json", R"({ "objects": [ { "name": "Intruder",
        "components": [ { "type": "Kinds", "fields": { "speed": "fast" } } ] } ] })");
    Log::SetQuiet(true);
    SceneManager::LoadScene("scenes/good.json");
    Engine::Step();
    Scene good = SceneManager::GetActiveScene();
    // Held as a Ref so that Exists can still be asked after the failed load, when a raw pointer
    // might dangle.
    Ref<Kinds> keeper(FindObjectOfType<Kinds>());
    ASSERT_TRUE(Exists(keeper));

    std::vector<std::string> logged;
    // Attached after the good scene is up, so the first message collected belongs to the bad load.
    // The lambda holds a reference to the local vector and must be detached before the test
    // returns.
    Log::SetListener(
        [&](LogLevel, std::string_view, std::string_view m) { logged.emplace_back(m); });
    SceneManager::LoadScene("scenes/bad.json");
    Engine::Step();
    Log::SetListener({});
    Log::SetQuiet(false);

    EXPECT_EQ(SceneManager::GetActiveScene(), good);
    EXPECT_TRUE(Exists(keeper));
    EXPECT_EQ(FindAnywhere("Intruder"), nullptr);
    // The objects of a scene that fails partway must not stay behind in the template store, where
    // a search of the live scenes would not show them.
    EXPECT_EQ(SceneManagerInternal::TemplateStore()->roots.size(), 0u) << "nothing left off-stage";
    ASSERT_FALSE(logged.empty());
    // The message gives the file, then the path to the value inside it, counted from zero: first
    // object, first component, field speed. What was expected and what was found come last.
    EXPECT_EQ(logged.front(),
              "scenes/bad.json: /objects/0/components/0/fields/speed: expected a number, got the "
              "string \"fast\"");
}

// Object a comes first in the file but refers to b, which comes later. Its Awake can see the
// partner only if b is built and the reference filled in before any Awake runs.
TEST_F(SceneContentTest, ObjectsWakeInFileOrderAfterEverythingIsBuilt) {
    Write("scenes/s.json", R"({ "objects": [
        { "id": "a", "name": "A", "components": [ { "type": "Linker", "fields": {
            "partner": "#b/Linker" } } ] },
        { "id": "b", "name": "B", "components": [ { "type": "Linker" } ] } ] })");
    Scene scene = Load("scenes/s.json");
    auto* la = scene.GetRootGameObjects()[0]->GetComponent<Linker>();
    // Exactly one Awake: building the object and then starting the scene must not each wake it.
    EXPECT_EQ(la->awakes, 1);
    EXPECT_TRUE(la->partnerSeenAtAwake) << "fields are in place before Awake";
}

TEST_F(SceneContentTest, ProjectSettingsInstallLayersBuildListAndTimeStep) {
    Write("scenes/one.json", R"({ "objects": [] })");
    Write("project.json", R"({
        "layers": { "0": "Default", "8": "Ground", "10": "Player" },
        "collisionMatrix": { "Ground": ["Default", "Player"], "Player": ["Default", "Ground"],
                             "Default": ["Default", "Ground", "Player"] },
        "scenes": ["scenes/one.json"],
        "physics": { "fixedDeltaTime": 0.01, "gravity": [0, -20, 0] },
        "canvas": { "referenceResolution": [720, 1280] },
        "app": { "cipherKey": "Hushrun8" } })");
    std::vector<ContentError> errors;
    ASSERT_TRUE(Content::LoadProject(errors)) << JoinErrors(errors);
    const ProjectSettings& p = ProjectSettings::Current();
    // Layers keep the numbers used as keys in the file, gaps included, so Player is 10 and not the
    // third in a row.
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), -1) << "the file's names replace the defaults";
    EXPECT_TRUE(p.LayersCollide(8, 10));
    // Player's list leaves out Player, so the layer does not collide with itself. Ground and
    // Player name each other, which gives the true result for 8 and 10.
    EXPECT_FALSE(p.LayersCollide(10, 10));
    EXPECT_EQ(p.gravity, Vector3(0, -20, 0));
    // Time is global state outside ProjectSettings, so loading the project has to write the step
    // there as well.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.01f);
    EXPECT_EQ(p.referenceResolution, Vector2(720, 1280));
    EXPECT_EQ(p.App("cipherKey"), "Hushrun8");
    ASSERT_EQ(SceneManager::BuildList().size(), 1u);
    // The file lists only paths; the scene's name is the file name without folder and extension.
    EXPECT_EQ(SceneManager::BuildList()[0].name, "one");

    // A reset forgets the project: the next test in the same process starts from the defaults.
    Engine::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // By default layer 10 collides with itself, the opposite of what the project set, so a matrix
    // left over from the file would fail here.
    EXPECT_TRUE(ProjectSettings::Current().LayersCollide(10, 10));
    EXPECT_EQ(ProjectSettings::Current().gravity, Vector3(0, -9.81f, 0));
    EXPECT_TRUE(ProjectSettings::Current().app.empty());
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_TRUE(SceneManager::BuildList().empty());
}

}  // namespace
