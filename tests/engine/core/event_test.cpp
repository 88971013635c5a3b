// Multicast events: subscription order, and changes to the listener list during a raise.
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::ListenerId;

// Listeners append to a shared list of calls, which the tests compare with the exact order
// expected. The cases go from plain raises with a removal in between, to listeners that change the
// list while it is being raised, to a listener that raises the same event again.
TEST(Event, CallsListenersInSubscriptionOrder) {
    Event<int> e;
    std::vector<std::string> calls;
    e.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    ListenerId b = e.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });
    e.Invoke(1);
    e.RemoveListener(b);
    e.RemoveListener(b);  // harmless twice
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST(Event, ChangesDuringARaiseAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared before the listeners because the first one captures both by reference; they hold
    // real ids by the time of the raise.
    ListenerId self, later;
    self = e.AddListener([&] {
        calls.push_back("self");
        e.RemoveListener(self);  // removes itself while running
        e.AddListener([&] { calls.push_back("added"); });
        e.RemoveListener(later);  // removes one not yet called
    });
    later = e.AddListener([&] { calls.push_back("later"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"})) << "additions wait for the next raise";
    // Both original listeners are gone by now, so "added" runs alone and nothing adds it a second
    // time.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(Event, NestedRaisesSeeTheSameList) {
    Event<int> e;
    std::vector<int> calls;
    e.AddListener([&](int depth) {
        calls.push_back(depth);
        // The check on depth ends the recursion: the raise with 0 triggers one with 1, which goes
        // no further.
        if (depth == 0) e.Invoke(1);
    });
    e.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

}  // namespace
