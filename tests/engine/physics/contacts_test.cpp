// Contact and trigger messages: enter/stay/exit sequences, who is told, and removal mid-contact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using namespace engine;

// Runs small physics scenes for a number of steps and checks which objects hear which contact or
// trigger message, and in what order. Listener components append to this shared log as messages
// are delivered, and Sequence picks out the entries of one receiver by object name, so names must
// differ within a scene. SetUp empties the log once per test; a test that checks a second phase or
// builds a second scene has to clear it again itself. The smaller behaviours further down destroy
// the other party from inside a message, to check what the remaining receivers still get.
std::vector<std::string> log;

// Records "<object>:<message>:<other object>" for every contact message.
class Listener : public Behaviour {
    HUSHRUN_TYPE(Listener, Behaviour)
public:
    // Written by the enter message only, so the impact data is still readable after many stay
    // messages have followed.
    Collision last;
    void OnCollisionEnter(const Collision& c) override {
        Note("CE", c);
        last = c;
    }
    void OnCollisionStay(const Collision& c) override { Note("CS", c); }
    void OnCollisionExit(const Collision& c) override { Note("CX", c); }
    void OnTriggerEnter(Collider* o) override { Note("TE", o); }
    void OnTriggerStay(Collider* o) override { Note("TS", o); }
    void OnTriggerExit(Collider* o) override { Note("TX", o); }
    // The other party may be going away in an exit: its handle still reaches it then.
    void Note(const char* what, const Collision& c) {
        Note(what, c.collider.GetEvenIfDestroying());
    }
    void Note(const char* what, Collider* other) {
        log.push_back(gameObject()->name + ":" + what + ":" + other->gameObject()->name);
    }
};

class ContactsTest : public physics_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        log.clear();
    }
    // Messages of one kind, in order, collapsing repeats ("CS" x 5 -> one "CS").
    static std::vector<std::string> Sequence(const std::string& who) {
        // Entries of other receivers are dropped before repeats are compared, so two
        // "box:CS:floor" entries with a "floor:CS:box" between them still collapse to one. Only
        // neighbours collapse: a second enter after an exit stays visible.
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "box:" finds "box:CE:floor" but not "floor:CE:box".
        for (const std::string& e : log)
            if (e.rfind(who + ":", 0) == 0 && (out.empty() || out.back() != e)) out.push_back(e);
        return out;
    }
};

TEST_F(ContactsTest, BoxLandingOnTheFloorEntersStaysAndBothSidesAreTold) {
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject()->AddComponent<Listener>();
    BoxCollider* box = Box("box", {0, 2, 0});
    auto* rb = box->gameObject()->AddComponent<Rigidbody>();
    auto* l = box->gameObject()->AddComponent<Listener>();
    // Enough steps to land and then rest for a while. How many stays arrive does not matter,
    // because Sequence folds them into one.
    Steps(100);
    EXPECT_EQ(Sequence("box"), (std::vector<std::string>{"box:CE:floor", "box:CS:floor"}));
    EXPECT_EQ(Sequence("floor"), (std::vector<std::string>{"floor:CE:box", "floor:CS:box"}));
    // What the box saw at impact: the floor below, pushing up, coming at it.
    EXPECT_EQ(l->last.rigidbody, nullptr);
    // The floor has no body, so rigidbody is null and gameObject names the collider's own object.
    EXPECT_EQ(l->last.gameObject, floor->gameObject());
    // Fatal on failure, because the next checks read contact 0.
    ASSERT_GT(l->last.contactCount(), 0);
    EXPECT_GT(l->last.GetContact(0).normal.y, 0.9f);
    EXPECT_EQ(l->last.GetContact(0).thisCollider, box);
    EXPECT_GT(l->last.impulse.y, 0);
    // The box falls, so its own velocity is negative; a positive value means the relative velocity
    // is the other party's minus the receiver's.
    EXPECT_GT(l->last.relativeVelocity.y, 4);
    // Lifted off: exit to both.
    log.clear();
    rb->transform()->SetPosition({0, 5, 0});
    // Too short a time to fall back from y = 5, so no new enter can follow the exit.
    Steps(2);
    EXPECT_EQ(Sequence("box"), (std::vector<std::string>{"box:CX:floor"}));
    EXPECT_EQ(Sequence("floor"), (std::vector<std::string>{"floor:CX:box"}));
}

TEST_F(ContactsTest, BodyPassingThroughATriggerEntersStaysExitsOnce) {
    // The gate spans z 4.5 to 5.5, so a ball of radius 0.25 overlaps it while its centre is
    // between 4.25 and 5.75. At speed 5 that is 0.85 s to 1.15 s, several steps long, which leaves
    // room for stay messages between the enter and the exit.
    BoxCollider* gate = Box("gate", {0, 0, 5}, {2, 2, 1});
    gate->isTrigger = true;
    gate->gameObject()->AddComponent<Listener>();
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
    // Without gravity the ball keeps to the straight line through the gate, and its speed can be
    // compared at the end.
    rb->useGravity = false;
    ball->gameObject()->AddComponent<Listener>();
    rb->SetVelocity({0, 0, 5});
    Steps(100);
    EXPECT_EQ(Sequence("ball"),
              (std::vector<std::string>{"ball:TE:gate", "ball:TS:gate", "ball:TX:gate"}));
    EXPECT_EQ(Sequence("gate"),
              (std::vector<std::string>{"gate:TE:ball", "gate:TS:ball", "gate:TX:ball"}));
    EXPECT_NEAR(rb->velocity().z, 5, 1e-4f);  // a trigger pushes nothing
}

TEST_F(ContactsTest, WhichPairsGetMessages) {
    struct Case {
        const char* name;
        bool moverKinematic;
        bool targetTrigger;
        bool targetHasBody;
        const char* expected;  // what the mover sees first, "" for nothing
    };
    const Case cases[] = {
        {"dynamic vs static", false, false, false, "mover:CE:target"},
        {"kinematic vs static", true, false, false, ""},
        {"kinematic vs static trigger", true, true, false, "mover:TE:target"},
        {"kinematic vs kinematic", true, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case has to drop the objects and the log
        // entries of the case before it.
        Engine::Reset();
        log.clear();
        BoxCollider* target = Box("target", {0, 0, 2});
        target->isTrigger = c.targetTrigger;
        if (c.targetHasBody) target->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
        BoxCollider* mover = Box("mover", {0, 0, 0});
        auto* rb = mover->gameObject()->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = c.moverKinematic;
        mover->gameObject()->AddComponent<Listener>();
        // A kinematic mover is carried 0.1 further on each step, up to z = 3, well past the
        // target's centre at z = 2. A dynamic one has its velocity set again before each step, so
        // it keeps pressing on after the hit.
        for (int i = 1; i <= 30; ++i) {
            if (c.moverKinematic)
                rb->MovePosition({0, 0, 0.1f * i});
            else
                rb->SetVelocity({0, 0, 5});
            Steps(1);
        }
        std::vector<std::string> seq = Sequence("mover");
        if (*c.expected) {
            ASSERT_FALSE(seq.empty());
            // Only the first message is compared; stays or an exit after it are left open.
            EXPECT_EQ(seq[0], c.expected);
        } else {
            EXPECT_TRUE(seq.empty());
        }
    }
}

TEST_F(ContactsTest, TriggerOnABodyChildTellsTheChildAndTheBody) {
    GameObject* carrier = GameObject::Create("carrier");
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->useGravity = false;
    carrier->AddComponent<Listener>();
    GameObject* sensor = GameObject::Create("sensor");
    sensor->transform()->SetParent(carrier->transform());
    // The child has the collider but no body of its own, so it belongs to the carrier's body. That
    // is why both objects are told: the one with the collider and the one with the body.
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    sensor->AddComponent<Listener>();
    Box("wall", {0, 0, 0.5f});
    // A single step brings the enter alone; with more steps the expected lists would need stay
    // entries too.
    Steps(1);
    EXPECT_EQ(Sequence("sensor"), (std::vector<std::string>{"sensor:TE:wall"}));
    EXPECT_EQ(Sequence("carrier"), (std::vector<std::string>{"carrier:TE:wall"}));
}

// Destroys the named object when it receives its first message.
class Destroyer : public Behaviour {
    HUSHRUN_TYPE(Destroyer, Behaviour)
public:
    // The destruction happens within the call, while the enter message is still being delivered.
    // It hits the other collider's object, never the one this component sits on.
    void OnTriggerEnter(Collider* other) override { DestroyImmediate(other->gameObject()); }
};

TEST_F(ContactsTest, DestroyedOrDeactivatedPartiesGetNoMessagesAndSurvivorsGetExit) {
    // Deactivated while inside: the trigger hears the exit, the deactivated side nothing.
    BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<Listener>();
    SphereCollider* a = Sphere("a", {0, 0, 0}, 0.5f);
    a->gameObject()->AddComponent<Rigidbody>()->useGravity = false;
    a->gameObject()->AddComponent<Listener>();
    Steps(2);
    log.clear();
    a->gameObject()->SetActive(false);
    // Compared before any further step: deactivating delivers the exit from within SetActive
    // itself.
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TX:a"}));
    Steps(3);
    // The following steps add nothing, neither a second exit nor stays for the pair that has
    // ended.
    EXPECT_EQ(log.size(), 1u);

    // Destroyed by the other party inside its own enter message.
    log.clear();
    SphereCollider* b = Sphere("b", {0, 0, 0}, 0.5f);
    b->gameObject()->AddComponent<Rigidbody>()->useGravity = false;
    b->gameObject()->AddComponent<Listener>();
    // Added after the zone's Listener, which is what the expected order below reflects: the enter
    // is logged first, then the exit that the destruction causes.
    zone->gameObject()->AddComponent<Destroyer>();
    Steps(3);
    // The search gives 0 only for an entry that starts with "b:", that is, one received by b.
    // "zone:TE:b" merely mentions b and passes.
    for (const std::string& e : log) EXPECT_NE(e.rfind("b:", 0), 0u) << e;
    EXPECT_EQ(Sequence("zone"), (std::vector<std::string>{"zone:TE:b", "zone:TX:b"}));
}

// Destroys the other party of its first collision, from inside the enter message.
class Breaker : public Behaviour {
    HUSHRUN_TYPE(Breaker, Behaviour)
public:
    void OnCollisionEnter(const Collision& c) override { DestroyImmediate(c.gameObject); }
};

// Keeps what its enter message said, without touching the other party (it may be gone).
class EnterRecorder : public Behaviour {
    HUSHRUN_TYPE(EnterRecorder, Behaviour)
public:
    int enters = 0, exits = 0;
    // A handle rather than a raw pointer, so it can be examined after the object has been
    // destroyed.
    Ref<GameObject> other;
    int contactCount = 0;
    float impulseY = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        other = c.gameObject;
        contactCount = c.contactCount();
        impulseY = c.impulse.y;
    }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

TEST_F(ContactsTest, AHandlerEndingThePairLeavesTheMessageIntactForTheReceiversAfterIt) {
    // The exit the destruction causes is delivered inside the enter; the enter's record must
    // still be whole for the next receiver on the same object.
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    // Taken while the floor exists; the raw collider pointer must not be used once the steps have
    // run.
    const Ref<GameObject> floorObject(floor->gameObject());
    BoxCollider* box = Box("box", {0, 0.6f, 0});
    box->gameObject()->AddComponent<Rigidbody>();
    // Must come before the EnterRecorder, so that the recorder is the receiver that reads the
    // message after the floor has been destroyed.
    box->gameObject()->AddComponent<Breaker>();
    auto* rec = box->gameObject()->AddComponent<EnterRecorder>();
    Steps(20);
    EXPECT_EQ(rec->enters, 1);
    EXPECT_EQ(rec->exits, 1);
    // Equality compares which object the handles name, and holds even after its destruction; the
    // truth test on the next check asks whether that object still exists.
    EXPECT_TRUE(rec->other == floorObject) << "the record names the floor";
    EXPECT_FALSE(rec->other) << "and its handle answers null once the floor is gone";
    // Contacts and impulse were read after the nested exit, so nonzero values show that ending the
    // pair did not empty the record.
    EXPECT_GT(rec->contactCount, 0);
    EXPECT_GT(rec->impulseY, 0);
}

TEST_F(ContactsTest, DisabledListenersStillHearMessages) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider* box = Box("box", {0, 0.6f, 0});
    box->gameObject()->AddComponent<Rigidbody>();
    // Disabled before the first step, so the landing happens entirely while the component is off.
    box->gameObject()->AddComponent<Listener>()->SetEnabled(false);
    Steps(10);
    ASSERT_FALSE(Sequence("box").empty());
    EXPECT_EQ(Sequence("box")[0], "box:CE:floor");
}

}  // namespace
