// SingletonMono: the instance is the last one enabled, per concrete type, and keeps naming a
// destroyed instance until another one is enabled.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "kitbag/runtime/singleton_mono.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using kitbag::SingletonMono;

// Each test uses its own types, since instances live for the whole run.
class Service : public SingletonMono<Service> {
    HUSHRUN_TYPE(Service, SingletonMono<Service>)
};
// A second type next to Service shows that the instance is stored per concrete class and not once
// for the shared base.
class OtherService : public SingletonMono<OtherService> {
    HUSHRUN_TYPE(OtherService, SingletonMono<OtherService>)
};
// No test may enable this type. Its instance has to stay empty for the whole run, or the IsEmpty
// check fails depending on the order of the tests.
class NeverEnabled : public SingletonMono<NeverEnabled> {
    HUSHRUN_TYPE(NeverEnabled, SingletonMono<NeverEnabled>)
};
// Shows the order a subclass has to keep when it overrides OnEnable: the base first, then its own
// work.
class WithEnableWork : public SingletonMono<WithEnableWork> {
    HUSHRUN_TYPE(WithEnableWork, SingletonMono<WithEnableWork>)
public:
    void OnEnable() override {
        // This call registers the object. Without it, instance() would not name this object on the
        // next line and sawItself would stay false.
        SingletonMono::OnEnable();
        sawItself = instance() == this;
    }
    bool sawItself = false;
};

class SingletonMonoTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("singletons");
    }
};

TEST_F(SingletonMonoTest, TheLastEnabledIsTheInstanceUntilAnotherIsEnabled) {
    GameObject* disabledHolder = GameObject::Create("held");
    // The holder is switched off before the component is added, so the component is never enabled.
    disabledHolder->SetActive(false);
    disabledHolder->AddComponent<NeverEnabled>();
    EXPECT_TRUE(NeverEnabled::instance().IsEmpty())
        << "an object that never woke registers nothing";

    Service* a = GameObject::Create("A")->AddComponent<Service>();
    Service* b = GameObject::Create("B")->AddComponent<Service>();
    EXPECT_EQ(Service::instance(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Service::instance(), b) << "disabling does not bring A back";

    // Taken while b is alive, so there is something to compare the stale instance with afterwards.
    engine::Ref<Service> destroyed(b);
    engine::DestroyImmediate(b->gameObject());
    // Two references to the same destroyed object still compare equal, though neither leads to a
    // live one. Callers therefore have to test Exists, not just whether the instance is empty.
    EXPECT_TRUE(Service::instance() == destroyed);
    EXPECT_FALSE(engine::Exists(Service::instance()));

    // Only a change to enabled registers again, and a was enabled all along, so it has to be
    // switched off first.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Service::instance(), a);
}

TEST_F(SingletonMonoTest, EachTypeHasItsOwnInstance) {
    Service* service = GameObject::Create("S")->AddComponent<Service>();
    OtherService* other = GameObject::Create("O")->AddComponent<OtherService>();
    EXPECT_EQ(Service::instance(), service);
    EXPECT_EQ(OtherService::instance(), other);
}

TEST_F(SingletonMonoTest, ASceneUnloadLeavesTheInstanceNamingTheDestroyedOne) {
    Service* s = GameObject::Create("S")->AddComponent<Service>();
    engine::Ref<Service> before(s);
    // The reset destroys the scene's objects but leaves the static instance alone, so it keeps its
    // identity while Get() returns null.
    engine::Engine::Reset();
    EXPECT_TRUE(Service::instance() == before);
    EXPECT_EQ(Service::instance().Get(), nullptr);
}

TEST_F(SingletonMonoTest, SubclassEnableWorkRunsAfterRegistration) {
    auto* w = GameObject::Create("W")->AddComponent<WithEnableWork>();
    EXPECT_TRUE(w->sawItself);
}

}  // namespace
