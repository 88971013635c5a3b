// Lifecycle order of components: loading, creation without instantiate, activation, enabling and
// destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/internal/lifecycle.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Drives objects through loading, enabling, re-parenting and destruction, and compares the exact
// order in which their hooks ran. Probe and Meddler append to this one shared list; the fixture
// clears it before a test, and Take() hands it over and empties it, so a check sees only what
// happened since the last Take(). Frame lengths matter: fixed steps are 0.02 long and unused time
// carries over to the next frame, which decides whether FixedUpdate shows up in an expected list.
std::vector<std::string> events;

// Records every hook it sees as "<object>.<hook>".
class Probe : public Behaviour {
    HUSHRUN_TYPE(Probe, Behaviour)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Reads the object's name at the time of the hook, so the object must still be reachable even
    // in OnDestroy.
    void Note(const char* hook) { events.push_back(gameObject()->name + "." + hook); }
};

// Overrides nothing per frame: must stay off the run lists.
class Quiet : public Behaviour {
    HUSHRUN_TYPE(Quiet, Behaviour)
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    // The base set-up runs first, then the list is cleared, so hooks run by it cannot leak into a
    // test. The fixed step is pinned because the expected lists depend on it.
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
        Time::fixedDeltaTime = 0.02f;
    }
    // Copies before clearing; calling it without using the result simply discards the events so
    // far.
    std::vector<std::string> Take() {
        auto e = events;
        events.clear();
        return e;
    }
};

TEST_F(LifecycleTest, HookMaskSeesOnlyOverriddenHooks) {
    EXPECT_EQ(Quiet::StaticType().Hooks(), 0u);
    // The mask covers Start and the per-frame hooks. Probe also overrides Awake, OnEnable,
    // OnDisable and OnDestroy, and these are not part of it.
    EXPECT_EQ(Probe::StaticType().Hooks(),
              kHookStart | kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
    GameObject* go = GameObject::Create("q");
    for (int i = 0; i < 5; ++i) go->AddComponent<Quiet>();
    // Five Quiet components add nothing to the update list, while the single Probe added next
    // brings it to 1.
    EXPECT_EQ(Lifecycle::UpdateListSize(), 0u);
    go->AddComponent<Probe>();
    EXPECT_EQ(Lifecycle::UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, SceneLoadWakesObjectByObjectThenStartsBeforeFirstUpdate) {
    // The factory does not build the scene at registration: it runs when the requested load is
    // carried out, at the start of the next step. Both objects are complete and linked before the
    // first Awake.
    SceneManager::RegisterSceneFactory("two", [](Scene s) {
        GameObject* a = GameObject::Create("a", s);
        a->AddComponent<Probe>();
        GameObject* b = GameObject::Create("b", s);
        b->AddComponent<Probe>();
        b->transform()->SetParent(a->transform());
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(events.empty());
    });
    ASSERT_TRUE(SceneManager::LoadScene("two"));
    EXPECT_TRUE(Take().empty()) << "loads wait for the next frame";
    // Exactly one fixed step long, so FixedUpdate appears once per object, after both Starts and
    // before the first Update.
    Engine::Step(0.02);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                        "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                        "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, CreationWithoutInstantiateWakesInsideAddComponent) {
    GameObject* go = GameObject::Create("x");
    auto* p = go->AddComponent<Probe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    Engine::Step(0.01);  // less than a fixed step: no fixed update
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.Start", "x.Update", "x.LateUpdate"}));
    p->SetEnabled(false);
    // Repeating the same state must not run OnDisable again; the list below holds it once.
    p->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.OnDisable"}));
    Engine::Step(0.01);
    EXPECT_TRUE(Take().empty());
    // Enabling again gives OnEnable alone, since Awake has already run.
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeRunsForDisabledComponentOnActivationButStartWaits) {
    GameObject* go = GameObject::Create("y");
    // Deactivated before the component is added; on an active object AddComponent would wake it at
    // once.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->SetEnabled(false);
    EXPECT_TRUE(Take().empty()) << "an inactive object does not wake its components";
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"y.Awake"}));
    Engine::Step(0.02);
    EXPECT_TRUE(Take().empty()) << "a disabled component neither starts nor updates";
    p->SetEnabled(true);
    // The earlier 0.02 frame used up its time on a fixed step, so only 0.01 is waiting now and no
    // FixedUpdate is expected.
    Engine::Step(0.01);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"y.OnEnable", "y.Start", "y.Update", "y.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationCascadesParentFirstAndStopsAtInactiveChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* off = GameObject::Create("off");
    child->transform()->SetParent(root->transform());
    off->transform()->SetParent(child->transform());
    off->SetActive(false);
    root->AddComponent<Probe>();
    child->AddComponent<Probe>();
    off->AddComponent<Probe>();
    // Drops the wake events of root and child, so the lists below show only the cascade.
    Take();
    // Changes root's own flag only: child keeps activeSelf but is no longer active in the
    // hierarchy. The object "off" is absent from the list because it has not woken yet.
    root->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    root->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.OnEnable", "child.OnEnable"}));
    // Its parents are active again by now, so this first activation wakes it at once.
    off->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Probe>();
    Take();
    // The object's own active flag is untouched; the inactive parent alone disables it, and
    // leaving that parent enables it again without a second Awake.
    go->transform()->SetParent(hidden->transform());
    EXPECT_EQ(Take(), (std::vector<std::string>{"go.OnDisable"}));
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"go.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredUntilAfterLateUpdate) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    parent->AddComponent<Probe>();
    child->AddComponent<Probe>();
    // The raw pointers dangle once the objects are destroyed, so existence is asked through Ref,
    // which then gives null.
    Ref<GameObject> pr(parent), cr(child);
    // Gets Start out of the way and leaves 0.01 in the accumulator. The next 0.01 completes a step
    // of 0.02, which is why the list below begins with FixedUpdate.
    Engine::Step(0.01);
    Take();

    Destroy(parent);
    EXPECT_TRUE(Exists(pr)) << "still there for the rest of the frame";
    EXPECT_TRUE(Exists(cr));
    Engine::Step(0.01);
    // The objects still get their whole frame. Then both are disabled before either gets
    // OnDestroy, parent ahead of child in each round.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update",
                                        "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                        "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(Exists(pr));
    EXPECT_FALSE(Exists(cr)) << "children go with their parent";
    EXPECT_EQ(pr.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForScaledTime) {
    GameObject* go = GameObject::Create("d");
    Ref<GameObject> r(go);
    // Scaled time counts up to the 0.1 delay: 0.05, then nothing for the paused 0.2, then 0.09,
    // where the object is still there, and 0.11, where it is gone.
    Destroy(go, 0.1f);
    Engine::Step(0.05);
    EXPECT_TRUE(Exists(r));
    Time::timeScale = 0;
    Engine::Step(0.2);
    EXPECT_TRUE(Exists(r)) << "paused time does not count";
    Time::timeScale = 1;
    Engine::Step(0.04);
    EXPECT_TRUE(Exists(r));
    Engine::Step(0.02);
    EXPECT_FALSE(Exists(r));
}

TEST_F(LifecycleTest, DestroyImmediateAndDestroyedComponents) {
    GameObject* go = GameObject::Create("i");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> pr(p);
    Take();
    // Destroying a component runs its hooks inside the call and leaves the object itself in place.
    DestroyImmediate(p);
    EXPECT_EQ(Take(), (std::vector<std::string>{"i.OnDisable", "i.OnDestroy"}));
    EXPECT_FALSE(Exists(pr));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(Exists(go));

    // A component that was never woken gets no hooks when destroyed.
    go->SetActive(false);
    // Added to an inactive object, so it has had no Awake by the time the object is destroyed.
    go->AddComponent<Probe>();
    DestroyImmediate(go);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ComponentsRunInFirstEnabledOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* pa = a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    pa->SetEnabled(false);
    pa->SetEnabled(true);  // re-enabling keeps its place ahead of b
    Engine::Step(0.01);
    auto e = Take();
    std::vector<std::string> updates;
    for (auto& s : e)
        if (s.ends_with(".Update")) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "b.Update"}));
}

// Disables its neighbour and destroys a third object in the middle of the update pass.
class Saboteur : public Behaviour {
    HUSHRUN_TYPE(Saboteur, Behaviour)
public:
    Behaviour* victim = nullptr;
    GameObject* doomed = nullptr;
    void Update() override {
        // The cleared pointer doubles as the "already done" mark, so later frames neither repeat
        // the changes nor touch the destroyed object.
        if (!doomed) return;  // acts once
        victim->SetEnabled(false);
        DestroyImmediate(doomed);
        doomed = nullptr;
        // Created in the middle of the pass, so it wakes here but has to wait a frame for its
        // Start.
        GameObject::Create("late")->AddComponent<Probe>();
    }
};

TEST_F(LifecycleTest, ChangesDuringTheUpdatePassAreSafe) {
    // Creation order matters: s is enabled first and so updates first, while v and doomed are
    // still waiting for their turn in the same pass.
    auto* s = GameObject::Create("s")->AddComponent<Saboteur>();
    s->victim = GameObject::Create("v")->AddComponent<Probe>();
    s->doomed = GameObject::Create("doomed");
    s->doomed->AddComponent<Probe>();
    Take();
    Engine::Step(0.01);
    auto e = Take();
    // Neither the disabled nor the destroyed one updates; the new one runs nothing per frame
    // before its Start, which comes first thing next frame.
    EXPECT_EQ(std::count(e.begin(), e.end(), "v.Update"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "doomed.Update"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "late.Update"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "late.LateUpdate"), 0);
    // 0.01 + 0.005 stays below 0.02, so no fixed update joins this frame and the new object's
    // Start, Update and LateUpdate make up the three events asked for.
    Engine::Step(0.005);
    e = Take();
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[0], "late.Start");
    EXPECT_EQ(std::count(e.begin(), e.end(), "late.Update"), 1);
}

TEST_F(LifecycleTest, LookupsByTypeAndByName) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto* p = child->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
    // The search upwards begins at the component's own object, so it finds child's Transform and
    // not root's.
    EXPECT_EQ(p->GetComponentInParent<Transform>(), child->transform());
    EXPECT_EQ(child->GetComponent("Probe"), p);
    EXPECT_EQ(child->GetComponent("Behaviour"), p) << "a base class name matches too";
    EXPECT_EQ(child->GetComponent("Rigidbody"), nullptr);
    EXPECT_EQ(root->transform()->Find("child"), child->transform());
    EXPECT_EQ(GameObject::Find("child"), child);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    child->SetActive(false);
    EXPECT_EQ(GameObject::Find("child"), nullptr) << "only active objects are found";
    // Inactive children are skipped unless the call passes true.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
}

TEST_F(LifecycleTest, TemplateObjectsNeverWake) {
    // The empty Scene() makes this a template; the same AddComponent call on an object in a scene
    // would wake the Probe at once.
    GameObject* t = GameObject::Create("template", Scene());
    t->AddComponent<Probe>();
    Engine::Step(0.02);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("template"), nullptr);
}

// Reaches into the tree being destroyed from its own hooks: destroys another object or
// component, or re-parents, from OnDisable or OnDestroy.
class Meddler : public Behaviour {
    HUSHRUN_TYPE(Meddler, Behaviour)
public:
    enum class When { OnDisable, OnDestroy };
    When when = When::OnDestroy;
    GameObject* destroyObject = nullptr;
    Component* destroyComponent = nullptr;
    Transform* detach = nullptr;
    void OnDisable() override {
        events.push_back(gameObject()->name + ".OnDisable");
        // Runs after the event is recorded and as the last statement, because the action may
        // destroy this behaviour or its object.
        if (when == When::OnDisable) Act();
    }
    void OnDestroy() override {
        events.push_back(gameObject()->name + ".OnDestroy");
        if (when == When::OnDestroy) Act();
    }
    // One action; this behaviour may be gone after it.
    void Act() {
        // The else-if chain performs at most one action and reads no member after it, so it holds
        // up even when the call destroys this object.
        if (destroyObject)
            DestroyImmediate(destroyObject);
        else if (destroyComponent)
            DestroyImmediate(destroyComponent);
        else if (detach)
            detach->SetParent(nullptr);
    }
};

// Each case destroys a parent/child pair (the parent has a second Meddler, "sib")
// and must leave nothing behind, each hook having run exactly once.
TEST_F(LifecycleTest, HooksThatReachIntoTheirOwnDestructionAreSafe) {
    struct Case {
        const char* name;
        Meddler::When when;
        // Chooses both the acting component, on the child or on the parent, and the object whose
        // destruction sets the case off.
        bool destroyChildFirst;
        enum { KillParent, KillSelfObject, KillSibling, DetachChild } act;
    };
    const Case cases[] = {
        {"child's OnDestroy destroys its parent", Meddler::When::OnDestroy, true, Case::KillParent},
        {"child's OnDisable destroys its parent", Meddler::When::OnDisable, true, Case::KillParent},
        {"a component's OnDestroy destroys its object", Meddler::When::OnDestroy, false,
         Case::KillSelfObject},
        {"a component's OnDisable destroys its object", Meddler::When::OnDisable, false,
         Case::KillSelfObject},
        {"OnDisable destroys a sibling component", Meddler::When::OnDisable, false,
         Case::KillSibling},
        {"OnDestroy detaches a child from the dying parent", Meddler::When::OnDestroy, false,
         Case::DetachChild},
    };
    for (const Case& c : cases) {
        // Starts the case from an empty engine; the Take() after it discards whatever the reset or
        // the previous case recorded, as the counts below must be exact.
        Engine::Reset();
        Take();
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child");
        child->transform()->SetParent(parent->transform());
        // The hook may destroy the parent during the case, so only this Ref can tell afterwards
        // whether it still exists.
        Ref<GameObject> parentRef(parent);
        auto* pm = parent->AddComponent<Meddler>();
        // Gets no action of its own. It is the target in the sibling case and otherwise shows that
        // the parent's other component still gets its hooks.
        auto* sib = parent->AddComponent<Meddler>();
        auto* cm = child->AddComponent<Meddler>();
        Meddler* actor = c.destroyChildFirst ? cm : pm;
        actor->when = c.when;
        switch (c.act) {
            case Case::KillParent:
                actor->destroyObject = parent;
                break;
            case Case::KillSelfObject:
                actor->destroyObject = actor->gameObject();
                break;
            case Case::KillSibling:
                actor->destroyComponent = sib;
                break;
            case Case::DetachChild:
                actor->detach = child->transform();
                break;
        }
        Take();
        // Begins the destruction where the acting hook will run: at the child, at the single
        // component pm, or at the whole parent. For KillSelfObject only the component is destroyed
        // here, and its hook must bring down the rest of the object.
        if (c.destroyChildFirst)
            DestroyImmediate(child);
        else if (c.act == Case::KillSelfObject)
            DestroyImmediate(pm);
        else
            DestroyImmediate(parent);
        // Removes the parent if the case left it standing, so the counts below are the same for
        // all cases.
        if (GameObject* left = parentRef.Get()) DestroyImmediate(left);
        auto e = Take();
        // parent.OnDestroy twice: the parent's own Meddler and its sibling.
        EXPECT_EQ(std::count(e.begin(), e.end(), "parent.OnDestroy"), 2) << c.name;
        // Exactly one also in the detach case: a child that leaves its dying parent from a hook is
        // still destroyed, and does not survive as a new root.
        EXPECT_EQ(std::count(e.begin(), e.end(), "child.OnDestroy"), 1) << c.name;
        EXPECT_EQ(std::count(e.begin(), e.end(), "parent.OnDisable"), 2) << c.name;
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0) << c.name;
        EXPECT_EQ(FindObjectsOfType<Meddler>().size(), 0u) << c.name;
    }
}

// A scene's own build may throw away a child it just made; the wake pass must not see it.
TEST_F(LifecycleTest, ObjectDestroyedWhileItsSceneIsBuiltNeverWakes) {
    SceneManager::RegisterSceneFactory("built", [](Scene s) {
        GameObject* p = GameObject::Create("p", s);
        GameObject* c = GameObject::Create("c", s);
        c->transform()->SetParent(p->transform());
        c->AddComponent<Probe>();
        // The child already has its Probe but has not woken, since waking waits until the factory
        // returns. The parent gets its own Probe only afterwards and must wake as usual.
        DestroyImmediate(c);
        p->AddComponent<Probe>();
    });
    SceneManager::LoadScene("built");
    Engine::Step(0.01);
    auto e = Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "c.Awake"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "p.Awake"), 1);
    ASSERT_NE(GameObject::Find("p"), nullptr);
    // The destroyed child must also be unlinked from its parent, not just kept from waking.
    EXPECT_EQ(GameObject::Find("p")->transform()->childCount(), 0);
}

}  // namespace
