// Triggers: subscription order and gates, re-subscription, callbacks identity, the walk that
// re-reads its arrays while subscribers are added, disabled, destroyed or cleared, author and
// payload storage, re-enabling, and the state texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "kitbag/triggers/collision_trigger.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/triggers/vector2_trigger.h"
#include "support/engine_fixture.h"

namespace {

using namespace kitbag;
using engine::Behaviour;
using engine::GameObject;
using RaiseFunction = Trigger::RaiseFunction;

// Log of callback names in the order they ran, shared by all listeners. SetUp empties it, and
// tests with several phases clear it between them.
std::vector<std::string> calls;

class Listener : public Behaviour {
    HUSHRUN_TYPE(Listener, Behaviour)
public:
    // Logs before running then, so the name is recorded even when then changes the trigger under
    // the running raise.
    void OnRaised() {
        calls.push_back(gameObject()->name);
        if (then) then();
    }
    void OnOther() { calls.push_back(gameObject()->name + "/other"); }
    // Builds a new callback each time; two from the same listener are equal, as object and
    // function match.
    RaiseFunction Callback() { return RaiseFunction::Bind<&Listener::OnRaised>(this); }
    std::function<void()> then;
};

class TriggerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        engine::SceneManager::CreateScene("triggers");
        trigger.OnLoaded();
    }
    Listener* Make(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Listener>();
    }
    // Uses the listener as its own gate. Tests that need the two apart call AddCallback
    // themselves.
    Listener* Subscribe(const std::string& name) {
        Listener* l = Make(name);
        trigger.AddCallback(l, l->Callback());
        return l;
    }
    SimpleTrigger trigger;
};

TEST_F(TriggerTest, RaisesInOrderSkippingSubscribersThatCannotRun) {
    Listener* a = Subscribe("A");
    Listener* b = Subscribe("B");
    Listener* c = Subscribe("C");
    trigger.Raise(a);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));

    calls.clear();
    b->SetEnabled(false);
    // A gate blocks its callback either way: by the component being disabled or by its object
    // being inactive. The subscriptions stay, so once switched on again B and C come back in their
    // old order.
    c->gameObject()->SetActive(false);
    trigger.Raise(a);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));

    calls.clear();
    b->SetEnabled(true);
    c->gameObject()->SetActive(true);
    // Destroyed at once, so the entry is already dead when the raise walks the list.
    engine::DestroyImmediate(a->gameObject());
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(trigger.SubscriptionCount(), 2u) << "the raise dropped the destroyed subscriber";
}

TEST_F(TriggerTest, ResubscribingMovesTheCallbackLastWithTheNewGate) {
    Listener* a = Subscribe("A");
    Listener* b = Subscribe("B");
    Listener* gate = Make("Gate");
    // The callback equals the one A subscribed, so the old entry is replaced: the count stays 2
    // and the order turns from A, B to B, A.
    trigger.AddCallback(gate, a->Callback());
    ASSERT_EQ(trigger.SubscriptionCount(), 2u);
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));

    calls.clear();
    gate->SetEnabled(false);
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"})) << "A's callback now runs behind Gate";
    (void)b;
}

TEST_F(TriggerTest, CallbacksAreEqualWhenObjectAndFunctionMatch) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    // The addresses are what tells the keys apart; both hold the same value.
    static const char keyOne = 0, keyTwo = 0;
    EXPECT_TRUE(a->Callback() == RaiseFunction::Bind<&Listener::OnRaised>(a));
    EXPECT_FALSE(a->Callback() == RaiseFunction::Bind<&Listener::OnOther>(a));
    EXPECT_FALSE(a->Callback() == b->Callback());
    // The two lambdas have different types, yet the callbacks are equal: object and key are
    // compared, not the code they wrap.
    EXPECT_TRUE(RaiseFunction(a, &keyOne, [] {}) == RaiseFunction(a, &keyOne, [] {}));
    EXPECT_FALSE(RaiseFunction(a, &keyOne, [] {}) == RaiseFunction(a, &keyTwo, [] {}));

    trigger.AddCallback(a, a->Callback());
    trigger.AddCallback(a, RaiseFunction::Bind<&Listener::OnOther>(a));
    // The gate is not part of the identity. This replaces the first subscription although it names
    // b, so the list becomes OnOther, then OnRaised.
    trigger.AddCallback(b, a->Callback());
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A/other", "A"}));
}

TEST_F(TriggerTest, TheWalkReadsTheArraysAfreshAtEveryStep) {
    Listener* a = Subscribe("A");
    Listener* b = Subscribe("B");
    Listener* late = Make("Late");
    Listener* c = Subscribe("C");
    // Runs inside the raise, during A's turn. B is disabled before its own turn and is skipped,
    // while Late, added at the end, is reached in the same walk.
    a->then = [&] {
        trigger.AddCallback(late, late->Callback());
        b->SetEnabled(false);
        engine::Destroy(c);  // deferred: C still exists for the rest of the frame
    };
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C", "Late"}));

    calls.clear();
    // Without the clearing this raise would run A, C and Late again, as no frame has ended to take
    // C away.
    a->then = [&] { trigger.ClearAllCallbacks(); };
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"})) << "a clearing ends the walk";
}

TEST_F(TriggerTest, SubscribersWhoseGateIsDestroyedAreDropped) {
    // Without a single raise: subscribing sweeps the dead away before the list can pile up.
    // A key of its own per callback, so no two are equal even when an address comes back.
    static const char keys[500] = {};
    size_t most = 0;
    for (int i = 0; i < 500; ++i) {
        Listener* gone = Make("gone" + std::to_string(i));
        // The count is taken after the gate's destruction but before the next subscription, so it
        // includes dead entries not yet swept; the highest value seen has to stay within 16 over
        // 500 rounds.
        trigger.AddCallback(gone, RaiseFunction(gone, &keys[i], [] { calls.push_back("gone"); }));
        engine::DestroyImmediate(gone->gameObject());
        most = std::max(most, trigger.SubscriptionCount());
    }
    EXPECT_LE(most, 16u) << "the list does not grow with the number of subscriptions made";
    Subscribe("kept");
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(trigger.SubscriptionCount(), 1u) << "a raise drops every dead subscriber";
}

TEST_F(TriggerTest, ReenablingTheAssetDropsEverySubscription) {
    Subscribe("A");
    trigger.OnLoaded();
    EXPECT_EQ(trigger.SubscriptionCount(), 0u);
    trigger.Raise(nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TriggerTest, OnlyTheSimpleRaiseIsGatedByItsAuthor) {
    CollisionTrigger hit;
    Vector2Trigger click;
    for (Trigger* t : std::vector<Trigger*>{&trigger, &hit, &click}) t->OnLoaded();
    Listener* listener = Make("L");
    for (TriggerExtended* t : std::vector<TriggerExtended*>{&trigger, &hit, &click})
        t->AddCallback(listener, listener->Callback());
    Listener* earlier = Make("Earlier");
    Listener* author = Make("Author");
    GameObject* wall = GameObject::Create("Wall");
    // Gives the trigger a known author first, so that the ignored raise below can be seen to leave
    // it in place.
    trigger.Raise(earlier);
    calls.clear();
    author->SetEnabled(false);

    trigger.Raise(author);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(trigger.AuthorMono(), earlier) << "an ignored raise keeps the old author";

    // The same disabled author does not stop these two triggers; they run the callback and store
    // author and payload.
    hit.Raise(author, wall, engine::Vector3(0, 2, 0));
    click.Raise(author, engine::Vector2(5, 6));
    EXPECT_EQ(calls, (std::vector<std::string>{"L", "L"}));
    EXPECT_EQ(hit.AuthorMono(), author);
    EXPECT_EQ(hit.Target(), wall);
    EXPECT_EQ(hit.Normal().y, 2.0f);
    EXPECT_EQ(click.Position().x, 5.0f);
    EXPECT_EQ(click.AuthorGO(), author->gameObject());
}

TEST_F(TriggerTest, NullAndDestroyedAuthorsPassTheGate) {
    Subscribe("A");
    Listener* author = Make("Author");
    // Taken while the author exists. After the destruction it refers to something gone, which is a
    // different input from null; both let the raise through.
    engine::Ref<Behaviour> gone(author);
    engine::DestroyImmediate(author->gameObject());
    trigger.Raise(gone);
    trigger.Raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
    EXPECT_TRUE(trigger.AuthorMono().IsEmpty());
    EXPECT_EQ(trigger.AuthorGO(), nullptr);
}

TEST_F(TriggerTest, StateTextsDescribeTheLastRaise) {
    CollisionTrigger hit;
    Vector2Trigger click;
    Listener* author = Make("Hero");
    GameObject* wall = GameObject::Create("Wall");
    // No frame runs in this test, so the time set by hand stays and the texts are fixed.
    engine::Time::time = 1.5f;
    EXPECT_EQ(trigger.StateToString(), "1.5   name=null");
    trigger.Raise(author);
    EXPECT_EQ(trigger.StateToString(), "1.5   Hero");
    hit.Raise(author, wall, engine::Vector3(1, -2.5f, 0.25f));
    EXPECT_EQ(hit.StateToString(), "1.5   Hero  Wall  (1.00, -2.50, 0.25)");
    click.Raise(nullptr, engine::Vector2(0.5f, 3));
    EXPECT_EQ(click.StateToString(), "1.5   name=null  (0.50, 3.00)");
}

}  // namespace
