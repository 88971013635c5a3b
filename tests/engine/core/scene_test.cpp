// Scene loading: the order of change and load events, single and additive loads, reloads making
// new instances, and loads that fail leaving the game where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Records scene activity as strings in one shared list, then checks what happened and in which
// order. The fixture registers a factory for each of two scenes, which creates one object with a
// Waker. The Waker logs its own waking and destruction, and two listeners log scene changes and
// finished loads. Tests request a load, call Engine::Step, and then read the list or the live
// objects. The list outlives a test, so SetUp empties it.
std::vector<std::string> events;

// Awake is logged with the scene's name and OnDestroy with the object's, so "Awake start" and
// "OnDestroy obj-start" come from the same component.
class Waker : public Behaviour {
    HUSHRUN_TYPE(Waker, Behaviour)
public:
    void Awake() override { events.push_back("Awake " + gameObject()->scene().name()); }
    void OnDestroy() override { events.push_back("OnDestroy " + gameObject()->name); }
};

class SceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
        // The position in this list is the build index: 0 is start and 1 is level1. Tests load by
        // index, by name or by path.
        SceneManager::SetBuildList(
            {{"start", "scenes/start.json"}, {"level1", "scenes/level1.json"}});
        for (const char* path : {"scenes/start.json", "scenes/level1.json"})
            SceneManager::RegisterSceneFactory(path, [](Scene s) {
                // Passing s puts the object in the scene being loaded, even while another one is
                // active, as in the additive load.
                GameObject::Create("obj-" + s.name(), s)->AddComponent<Waker>();
            });
        // The events are static members of SceneManager, so the ids are kept for TearDown to
        // remove these two listeners.
        changed = SceneManager::activeSceneChanged.AddListener([](Scene prev, Scene next) {
            events.push_back("changed " + prev.name() + "->" + next.name());
        });
        loaded = SceneManager::sceneLoaded.AddListener(
            [](Scene s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
    }
    void TearDown() override {
        SceneManager::activeSceneChanged.RemoveListener(changed);
        SceneManager::sceneLoaded.RemoveListener(loaded);
        EngineTest::TearDown();
    }
    ListenerId changed, loaded;
};

TEST_F(SceneTest, ChangeIsAnnouncedBeforeTheNewSceneWakes) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    Engine::Step();
    ASSERT_TRUE(SceneManager::LoadScene("level1"));
    Engine::Step();
    // The first change has no scene before it, hence the empty name in "changed ->start". On the
    // second load the old object is destroyed before the change is announced, and the load event
    // comes after the new Awake.
    EXPECT_EQ(events, (std::vector<std::string>{"changed ->start", "Awake start", "loaded start",
                                                "OnDestroy obj-start", "changed start->level1",
                                                "Awake level1", "loaded level1"}));
    Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.name(), "level1");
    EXPECT_EQ(active.buildIndex(), 1);
    EXPECT_EQ(active.path(), "scenes/level1.json");
}

TEST_F(SceneTest, ReloadingMakesANewInstanceWithNewComponents) {
    SceneManager::LoadScene("scenes/start.json");
    Engine::Step();
    Scene first = SceneManager::GetActiveScene();
    Ref<Waker> oldWaker(FindObjectOfType<Waker>());
    ASSERT_TRUE(Exists(oldWaker));
    // Drops the entries of the first load, so that front() is the first event of the reload.
    events.clear();

    SceneManager::LoadScene(first.name());
    Engine::Step();
    Scene second = SceneManager::GetActiveScene();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.name(), "start") << "an unloaded scene still tells its name";
    EXPECT_FALSE(Exists(oldWaker));
    Waker* fresh = FindObjectOfType<Waker>();
    ASSERT_NE(fresh, nullptr);
    // The new Waker could be given the old one's address, so references are compared and not raw
    // pointers.
    EXPECT_NE(Ref<Waker>(fresh), oldWaker);
    EXPECT_EQ(events.front(), "OnDestroy obj-start");
    EXPECT_EQ(events[1], "changed start->start") << "a reload counts as a change";
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
    SceneManager::LoadScene(0);
    Engine::Step();
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    Engine::Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "start");
    EXPECT_EQ(FindObjectsOfType<Waker>().size(), 2u);
    // The list still holds "changed ->start" from the first load, so only the change that must not
    // happen is counted.
    EXPECT_EQ(std::count(events.begin(), events.end(), "changed start->level1"), 0);
}

TEST_F(SceneTest, UnknownScenesAndFailedLoadsLeaveTheGameWhereItIs) {
    SceneManager::LoadScene(0);
    Engine::Step();
    // The build list ends at index 1, so this request is turned down at once, as is the unknown
    // name.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    SceneManager::SetSceneResolver([](const std::string& path, std::string& error) {
        error = path + ": broken on purpose";
        return SceneManager::SceneBuilder();
    });
    // This path has no factory and goes to the resolver. The request is accepted, and the failure
    // shows only during the step, when the resolver returns an empty builder and an error text.
    ASSERT_TRUE(SceneManager::LoadScene("scenes/broken.json"));
    Engine::Step();
    SceneManager::SetSceneResolver(nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "start");
    EXPECT_NE(FindObjectOfType<Waker>(), nullptr) << "nothing was unloaded";
}

}  // namespace
