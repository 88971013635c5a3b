// Contact messages when a handler frees a party of another pair in the same batch: the messages
// still waiting must not read the freed collider, and the survivor still hears its exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

std::vector<std::string> heard;

// Notes trigger messages in both worlds as "<object>:<message>:<other object>".
class Ear : public Behaviour {
    HUSHRUN_TYPE(Ear, Behaviour)
public:
    void OnTriggerExit(Collider* o) override { Note("TX", o->gameObject()); }
    void OnTriggerExit2D(Collider2D* o) override { Note("TX", o->gameObject()); }
    void Note(const char* what, GameObject* other) {
        heard.push_back(gameObject()->name + ":" + what + ":" + other->name);
    }
};

// Once armed, destroys its victim at once from inside the next stay message it hears.
class Reaper : public Behaviour {
    HUSHRUN_TYPE(Reaper, Behaviour)
public:
    GameObject* victim = nullptr;
    void OnTriggerStay(Collider*) override { Reap(); }
    void OnTriggerStay2D(Collider2D*) override { Reap(); }
    void Reap() {
        if (!victim) return;
        GameObject* v = victim;
        victim = nullptr;
        DestroyImmediate(v);
    }
};

class ContactLifetimeTest : public physics_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        heard.clear();
    }

    // A trigger zone and a body resting inside it, at x; the zone listens.
    struct Couple {
        GameObject* zone;
        GameObject* body;
    };
    static Couple Make3D(const std::string& name, float x) {
        BoxCollider* zone = Box(name + "Zone", {x, 0, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zone->gameObject()->AddComponent<Ear>();
        SphereCollider* body = Sphere(name + "Body", {x, 0, 0}, 0.5f);
        body->gameObject()->AddComponent<Rigidbody>()->useGravity = false;
        return {zone->gameObject(), body->gameObject()};
    }
    static Couple Make2D(const std::string& name, float x) {
        GameObject* zone = GameObject::Create(name + "Zone");
        zone->transform()->SetPosition({x, 0, 0});
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->size = {2, 2};
        box->isTrigger = true;
        zone->AddComponent<Ear>();
        GameObject* body = GameObject::Create(name + "Body");
        body->transform()->SetPosition({x, 0, 0});
        body->AddComponent<CircleCollider2D>()->radius = 0.5f;
        body->AddComponent<Rigidbody2D>()->gravityScale = 0;
        Physics::SyncTransforms();
        return {zone, body};
    }
};

TEST_F(ContactLifetimeTest, AnExitQueuedBehindAHandlerThatFreesItsPartyReachesTheSurvivor) {
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "2D" : "3D");
        Engine::Reset();
        heard.clear();
        SceneManager::CreateScene("contacts");
        // The first pair is made first, so its stay comes before the second pair's exit.
        Couple first = flat ? Make2D("first", 0) : Make3D("first", 0);
        Steps(2);
        Couple second = flat ? Make2D("second", 20) : Make3D("second", 20);
        Steps(2);
        ASSERT_TRUE(heard.empty());
        // The second body leaves its zone in the step in which the first zone's handler frees it.
        second.body->transform()->SetPosition({60, 0, 0});
        first.zone->AddComponent<Reaper>()->victim = second.body;
        Steps(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"secondZone:TX:secondBody"}));
        Steps(2);
        EXPECT_EQ(heard.size(), 1u);
    }
}

}  // namespace
