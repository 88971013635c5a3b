// The physics sandbox scene and its ragdoll.
#include "engine/physics/sandbox_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// Builds a walled test area from code and drops loose bodies and a jointed ragdoll into it. Fixed
// pieces get a collider and no Rigidbody, while moving ones get both. The ragdoll is made in
// passes: Bone places a body, a collider is added to it, and Join then links it to a parent that
// must already exist. The scene builder is registered by name during static initialisation and
// runs only when the scene manager calls it.
GameObject* StaticBox(const std::string& name, const Vector3& pos, const Vector3& size,
                      const Vector3& euler = Vector3::zero) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// The body has no shape yet; the caller adds the collider. Angular drag is ten times the
// component's default, which damps the swinging of the limbs.
Rigidbody* Bone(const std::string& name, const Vector3& pos, float mass) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->angularDrag = 0.5f;
    return rb;
}

void Capsule(Rigidbody* rb, float radius, float height, int direction) {
    auto* c = rb->gameObject()->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    c->direction = direction;
}

// Joins `child` to `parent` at the world point `at`.
void Join(Rigidbody* child, Rigidbody* parent, const Vector3& at, const Vector3& twistAxis,
          float lowTwist, float highTwist, float swing) {
    auto* j = child->gameObject()->AddComponent<CharacterJoint>();
    j->connectedBody = parent;
    // The anchor is local to the child, so the child must already stand in its final place. The
    // chest, 0.35 above the pelvis and joined at 0.12, gets (0, -0.23, 0).
    j->anchor = child->transform()->InverseTransformPoint(at);
    j->axis = twistAxis;
    // Forward is perpendicular to both twist axes used below, up and right; a new caller's axis
    // must not be parallel to it.
    j->swingAxis = Vector3::forward;
    j->lowTwistLimit.limit = lowTwist;
    j->highTwistLimit.limit = highTwist;
    j->swing1Limit.limit = swing;
    j->swing2Limit.limit = swing;
}

}  // namespace

std::vector<Rigidbody*> BuildRagdoll(const Vector3& p) {
    std::vector<Rigidbody*> bones;
    Rigidbody* pelvis = Bone("Pelvis", p, 3);
    pelvis->gameObject()->AddComponent<BoxCollider>()->size = {0.35f, 0.2f, 0.2f};
    Rigidbody* chest = Bone("Chest", p + Vector3{0, 0.35f, 0}, 3);
    chest->gameObject()->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.22f};
    Rigidbody* head = Bone("Head", p + Vector3{0, 0.7f, 0}, 1);
    head->gameObject()->AddComponent<SphereCollider>()->radius = 0.12f;
    bones = {pelvis, chest, head};
    Join(chest, pelvis, p + Vector3{0, 0.12f, 0}, Vector3::up, -20, 20, 30);
    Join(head, chest, p + Vector3{0, 0.57f, 0}, Vector3::up, -40, 40, 30);
    // Side mirrors the x offsets, with left at negative x. Joints sit at the ends of the shapes:
    // an upper arm centred at 0.38 with height 0.32 runs from 0.22 to 0.54, the shoulder and the
    // elbow.
    for (float side : {-1.0f, 1.0f}) {
        const char* s = side < 0 ? "Left" : "Right";
        Rigidbody* upperArm =
            Bone(std::string(s) + "UpperArm", p + Vector3{side * 0.38f, 0.47f, 0}, 1);
        Capsule(upperArm, 0.06f, 0.32f, 0);
        Rigidbody* forearm =
            Bone(std::string(s) + "Forearm", p + Vector3{side * 0.7f, 0.47f, 0}, 1);
        Capsule(forearm, 0.05f, 0.3f, 0);
        Rigidbody* thigh = Bone(std::string(s) + "Thigh", p + Vector3{side * 0.1f, -0.3f, 0}, 2);
        Capsule(thigh, 0.08f, 0.4f, 1);
        Rigidbody* shin = Bone(std::string(s) + "Shin", p + Vector3{side * 0.1f, -0.72f, 0}, 1.5f);
        Capsule(shin, 0.06f, 0.4f, 1);
        Join(upperArm, chest, p + Vector3{side * 0.22f, 0.47f, 0}, Vector3::right, -30, 60, 60);
        Join(forearm, upperArm, p + Vector3{side * 0.54f, 0.47f, 0}, Vector3::right, -10, 90, 10);
        Join(thigh, pelvis, p + Vector3{side * 0.1f, -0.1f, 0}, Vector3::up, -20, 20, 50);
        Join(shin, thigh, p + Vector3{side * 0.1f, -0.51f, 0}, Vector3::up, -5, 5, 40);
        // The order is fixed for callers that index the result: the left limbs take 3 to 6 and the
        // right limbs 7 to 10.
        bones.insert(bones.end(), {upperArm, forearm, thigh, shin});
    }
    return bones;
}

void BuildSandboxScene(Scene) {
    // Centred half its thickness down, so the floor's top is at y = 0, where the walls also start.
    StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    StaticBox("WallNorth", {0, 2, 20}, {40, 4, 1});
    StaticBox("WallSouth", {0, 2, -20}, {40, 4, 1});
    StaticBox("WallEast", {20, 2, 0}, {1, 4, 40});
    StaticBox("WallWest", {-20, 2, 0}, {1, 4, 40});
    // The tilt drops the low end by 4 * sin 20° = 1.37 from a centre at 1, so it sinks into the
    // floor and leaves no step.
    StaticBox("Ramp", {-6, 1, 4}, {4, 0.3f, 8}, {-20, 0, 0});
    StaticBox("SteepRamp", {6, 1.5f, 4}, {4, 0.3f, 6}, {-40, 0, 0});
    for (int i = 0; i < 6; ++i) {
        GameObject* box = GameObject::Create("Box" + std::to_string(i));
        // Three columns 0.6 apart, each box 1 higher than the last: box 4 starts at x = -5.4, y =
        // 8. Boxes sharing a column start 3 apart.
        box->transform()->SetPosition({-6.0f + (i % 3) * 0.6f, 4.0f + i, 6.0f});
        box->transform()->SetEulerAngles({10.0f * i, 25.0f * i, 0});
        box->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        box->AddComponent<Rigidbody>()->mass = 2;
    }
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition({6, 5, 6});
    capsule->transform()->SetEulerAngles({0, 0, 90});
    capsule->AddComponent<CapsuleCollider>();
    capsule->AddComponent<Rigidbody>()->mass = 5;
    BuildRagdoll({0, 6, 0});
}

void RegisterSandboxScene() {
    SceneManager::RegisterSceneFactory("sandbox", BuildSandboxScene);
}

namespace {
// This runs before main, in no set order relative to other files' initialisers, so
// RegisterSceneFactory must already work at that point.
[[maybe_unused]] const bool sandboxRegistered = [] {
    RegisterSandboxScene();
    return true;
}();
}  // namespace

}  // namespace engine
