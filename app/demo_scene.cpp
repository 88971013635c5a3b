// The built-in demo scene: a ring of spinners and a routine that bobs them.
#include "app/demo_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace app {

namespace {

using namespace engine;

// Builds a small scene in code: eight objects on a circle around a parent, each spinning at its
// own speed, with every second one bobbing as well. RegisterDemoScene hands the scene manager a
// factory that creates the objects and sets their speeds. The spinners are children of the ring,
// so its own slow turn carries them around.
class DemoSpinner : public Behaviour {
    HUSHRUN_TYPE(DemoSpinner, Behaviour)
public:
    float degreesPerSecond = 90;
    void Update() override {
        transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime, 0));
    }
};

class DemoBobber : public Behaviour {
    HUSHRUN_TYPE(DemoBobber, Behaviour)
public:
    void Start() override { StartCoroutine(Bob()); }
    Coroutine Bob() {
        for (;;) {
            // Only y is replaced, so the place on the circle set by the factory is kept.
            Vector3 p = transform()->localPosition();
            p.y = 0.5f * Mathf::Sin(Time::time * 2.0f);
            transform()->SetLocalPosition(p);
            co_await WaitForSeconds(0.1f);
        }
    }
};

}  // namespace

void RegisterDemoScene() {
    SceneManager::RegisterSceneFactory("demo", [](Scene scene) {
        GameObject* ring = GameObject::Create("Ring", scene);
        for (int i = 0; i < 8; ++i) {
            GameObject* go = GameObject::Create("Spinner " + std::to_string(i), scene);
            go->transform()->SetParent(ring->transform());
            // Steps of 45 degrees fill the circle: i = 2 gives 90 degrees and the position (3, 0,
            // 0).
            float a = i * 45.0f * Mathf::Deg2Rad;
            go->transform()->SetLocalPosition(Vector3(3 * Mathf::Sin(a), 0, 3 * Mathf::Cos(a)));
            go->AddComponent<DemoSpinner>()->degreesPerSecond = 30.0f * (i + 1);
            if (i % 2 == 0) go->AddComponent<DemoBobber>();
        }
        ring->AddComponent<DemoSpinner>()->degreesPerSecond = 10;
    });
}

}  // namespace app
