// Instantiate and asset clones: deep copies driven by the descriptions, inner references moved to
// the copies, outer ones kept, waking inside the call.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/core/instantiate.h"

namespace {

using namespace engine;
using namespace content_test;

// Copies object trees and assets, then compares the copy with its original. Sources come from JSON
// written by the test or from objects built in code; Instantiate copies objects and GetClone
// copies assets. What a copy carries over depends on the described fields, and its waking depends
// on the scene and on its active state. Objects made with an empty Scene() act as templates, which
// lets a test prepare them without running their hooks.
class InstantiateTest : public ContentTest {};

TEST_F(InstantiateTest, InsideReferencesPointAtTheCopiesOutsideOnesStay) {
    Write("assets/c.json", R"({ "type": "Counter", "fields": { "value": 5 } })");
    // The two objects refer to each other, and "lead" names "#mate" before it is defined, so
    // loading must resolve references after both objects are known. The fields cover a component,
    // an object, an asset, a list and a stored call.
    Write("prefabs/squad.json", R"({ "objects": [
        { "id": "lead", "name": "Lead", "components": [ { "type": "Linker", "fields": {
            "partner": "#mate/Linker", "target": "#mate", "counter": "assets/c.json",
            "path": ["#lead", "#mate"],
            "call": { "target": "#mate/Linker", "method": "SetEnabled", "bool": false } } } ] },
        { "id": "mate", "name": "Mate", "parent": "lead",
          "transform": { "position": [0, 0, 2] },
          "components": [ { "type": "Linker", "fields": { "partner": "#lead/Linker" } } ] }
    ] })");
    std::vector<ContentError> errs;
    GameObject* prefab = Assets::LoadPrefab("prefabs/squad.json", errs);
    EXPECT_EQ(JoinErrors(errs), "");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->GetComponent<Linker>()->awakes, 0) << "templates never wake";

    Scene scene = SceneManager::CreateScene("play");
    GameObject* outsider = GameObject::Create("Outsider", scene);
    // Replaces the loaded "#mate" target, so the same component now holds references both inside
    // and outside the copied tree.
    prefab->GetComponent<Linker>()->target = outsider;  // points outside the copied tree

    GameObject* copy = Instantiate(prefab, Vector3(10, 0, 0), Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Lead (Clone)");
    EXPECT_EQ(copy->scene(), scene);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* mate = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(mate->name, "Mate");
    // The child keeps its local offset: the root at (10, 0, 0) plus (0, 0, 2) gives (10, 0, 2).
    EXPECT_EQ(mate->transform()->position(), Vector3(10, 0, 2));

    auto* lead = copy->GetComponent<Linker>();
    auto* mateLinker = mate->GetComponent<Linker>();
    EXPECT_EQ(lead->partner.Get(), mateLinker);
    EXPECT_EQ(mateLinker->partner.Get(), lead);
    EXPECT_EQ(lead->target.Get(), outsider);
    // An asset reference is shared with the original; Instantiate does not clone the asset.
    EXPECT_EQ(lead->counter.Get(), Assets::Get("assets/c.json"));
    ASSERT_EQ(lead->path.size(), 2u);
    EXPECT_EQ(lead->path[0].Get(), copy->transform());
    EXPECT_EQ(lead->path[1].Get(), mate->transform());
    EXPECT_EQ(lead->call.target.Get(), mateLinker);
    // The template is untouched.
    EXPECT_EQ(prefab->GetComponent<Linker>()->partner->gameObject()->scene(), Scene());

    EXPECT_EQ(lead->awakes, 1);
    EXPECT_EQ(mateLinker->awakes, 1);
    EXPECT_TRUE(lead->partnerSeenAtAwake) << "references are remapped before Awake";
    // Invoking the copied call must disable the copied mate, which shows that the target inside
    // the call was remapped too.
    lead->call.Invoke();
    EXPECT_FALSE(mateLinker->enabled());
}

TEST_F(InstantiateTest, ParentPoseAndInactiveCopies) {
    Scene scene = SceneManager::CreateScene("play");
    GameObject* holder = GameObject::Create("Holder", scene);
    holder->transform()->SetPosition({0, 5, 0});
    GameObject* original = GameObject::Create("Box", scene);
    original->transform()->SetLocalPosition({1, 0, 0});
    auto* linker = original->AddComponent<Linker>();
    ASSERT_EQ(linker->awakes, 1);

    // Without the third argument the local position (1, 0, 0) is kept, so under a holder at (0, 5,
    // 0) the copy lands at (1, 5, 0).
    GameObject* local = Instantiate(original, holder->transform());
    EXPECT_EQ(local->transform()->parent(), holder->transform());
    EXPECT_EQ(local->transform()->position(), Vector3(1, 5, 0)) << "local pose kept";
    GameObject* world = Instantiate(original, holder->transform(), true);
    EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0)) << "world pose kept";

    original->SetActive(false);
    // Passing a component copies its whole object and returns the matching component of the copy.
    // The copy takes over the inactive state set just above, so waking waits for SetActive.
    Linker* sleeping = Instantiate(linker);
    EXPECT_FALSE(sleeping->gameObject()->activeSelf());
    EXPECT_EQ(sleeping->awakes, 0) << "an inactive copy does not wake";
    sleeping->gameObject()->SetActive(true);
    EXPECT_EQ(sleeping->awakes, 1);
}

TEST_F(InstantiateTest, AssetClonesCopyEveryFieldUnderANewName) {
    // The two assets form a loop, a to b and back to a, so loading has to end with both pointing
    // at each other instead of loading without end.
    Write("assets/a.json", R"({ "type": "Counter", "fields": { "value": 4, "next":
        "assets/b.json" } })");
    Write("assets/b.json", R"({ "type": "Counter", "fields": { "value": 8, "next":
        "assets/a.json" } })");
    auto* a = Assets::Load<Counter>("assets/a.json");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->loadedCalls, 1);
    EXPECT_EQ(a->next->next.Get(), a) << "assets may refer to each other";
    EXPECT_EQ(Assets::Find("b"), a->next.Get());

    Counter* clone = GetClone(*a);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, a);
    EXPECT_EQ(clone->name, "a (Clone)");
    EXPECT_EQ(clone->value, 4);
    // The clone's reference still leads to the same b: cloning an asset does not clone the assets
    // it refers to.
    EXPECT_EQ(clone->next.Get(), a->next.Get());
    EXPECT_EQ(clone->loadedCalls, 1);
    clone->value = 99;
    EXPECT_EQ(a->value, 4);
    Counter* named = GetClone(*a, "Per enemy");
    EXPECT_EQ(named->name, "Per enemy");
    // Two clones were made from a, while the loaded set still holds just a and b.
    EXPECT_EQ(Assets::Clones().size(), 2u);
    EXPECT_EQ(Assets::Loaded().size(), 2u) << "clones are not loaded assets";
    EXPECT_EQ(Assets::Find("a (Clone)"), nullptr);
}

// Counts its hooks; may throw its own object away as it wakes (a spawn that finds it is not
// wanted).
class Waking : public Behaviour {
    HUSHRUN_TYPE(Waking, Behaviour)
public:
    int awakes = 0, enables = 0, starts = 0;
    bool leaveAtAwake = false;
    void Awake() override {
        ++awakes;
        // Must stay the last statement, because this component goes away together with its object.
        if (leaveAtAwake) DestroyImmediate(gameObject());
    }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    static void Describe(ClassBuilder<Waking>& b) {
        // Only the flag is described, so a copy receives it while the hook counters start from
        // zero.
        b.Field("leaveAtAwake", &Waking::leaveAtAwake);
    }
};
HUSHRUN_REGISTER_TYPE(Waking)

TEST_F(InstantiateTest, DisabledComponentsOfACopyAwakeButNeitherEnableNorStart) {
    SceneManager::CreateScene("play");
    GameObject* original = GameObject::Create("Lamp");
    // The original wakes and enables inside AddComponent, before it is disabled. Its counts are
    // not copied, so the numbers checked below belong to the copy alone.
    original->AddComponent<Waking>()->SetEnabled(false);
    auto* copy = Instantiate(original)->GetComponent<Waking>();
    EXPECT_EQ(copy->awakes, 1) << "Awake runs inside Instantiate even for a disabled component";
    EXPECT_EQ(copy->enables, 0);
    EXPECT_FALSE(copy->enabled());
    // Two full frames pass to show that Start is held back by the disabled state and not merely
    // late.
    Engine::Run(2);
    EXPECT_EQ(copy->starts, 0);
    copy->SetEnabled(true);
    Engine::Step();
    EXPECT_EQ(copy->enables, 1);
    EXPECT_EQ(copy->starts, 1);
}

TEST_F(InstantiateTest, ACopyDestroyedWhileWakingComesBackNull) {
    SceneManager::CreateScene("play");
    // Without a scene the original never wakes, so it can carry the flag without destroying
    // itself. Its copies go to the active scene and do wake.
    GameObject* original = GameObject::Create("Spawn", Scene());
    auto* w = original->AddComponent<Waking>();
    w->leaveAtAwake = true;
    EXPECT_EQ(Instantiate(original), nullptr);
    EXPECT_EQ(Instantiate(w), nullptr);
    // Nothing of the two destroyed copies may stay behind as a root of the scene.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

}  // namespace
