// Type records: names, inheritance, creation by name, and methods called from data.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "support/engine_fixture.h"

namespace engine_test_types {

using namespace engine;

// A component whose methods only record that they were called and with what, so a test can tell a
// call that arrived from one that merely returned true.
class Door : public Behaviour {
    HUSHRUN_TYPE(Door, Behaviour)
public:
    int opened = 0;
    float speed = 0;
    std::string said;
    void Open() { ++opened; }
    void SetSpeed(float s) { speed = s; }
    void Say(const std::string& s) { said = s; }
};

// Registers no methods of its own, so calling "Open" on it works only if the lookup goes on to
// Door.
class SlidingDoor : public Door {
    HUSHRUN_TYPE(SlidingDoor, Door)
};

// The three methods cover the shapes used below: no argument, a float and a string. The names
// given here are the ones InvokeMethod looks for.
HUSHRUN_REGISTER_TYPE_WITH(Door, {
    AddMethod("Open", &Door::Open);
    AddMethod("SetSpeed", &Door::SetSpeed);
    AddMethod("Say", &Door::Say);
})
HUSHRUN_REGISTER_TYPE(SlidingDoor)

}  // namespace engine_test_types

namespace {

using namespace engine;
using engine_test_types::Door;
using engine_test_types::SlidingDoor;

using TypeInfoTest = testing_support::EngineTest;

TEST_F(TypeInfoTest, RegisteredTypesAreCreatedByName) {
    const TypeInfo* t = TypeRegistry::Find("SlidingDoor");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsA(Door::StaticType()));
    EXPECT_TRUE(t->IsNamed("Behaviour"));
    // The relation runs one way: a SlidingDoor is a Door, but a Door is not a SlidingDoor.
    EXPECT_FALSE(Door::StaticType().IsA(*t));
    GameObject* go = GameObject::Create("door");
    // Creation from a type record returns a plain Component pointer, so the cast is what proves
    // that the most derived class was built.
    Component* c = go->AddComponent(*t);
    EXPECT_NE(dynamic_cast<SlidingDoor*>(c), nullptr);
    // The object already got its transform from Create, so a second one is refused with null.
    EXPECT_EQ(go->AddComponent(Transform::StaticType()), nullptr) << "one transform per object";
}

TEST_F(TypeInfoTest, MethodsAreFoundUpTheClassChainAndConvertArguments) {
    auto* d = GameObject::Create("d")->AddComponent<SlidingDoor>();
    EXPECT_TRUE(InvokeMethod(*d, "Open"));
    MethodArgument intArg;
    // The kind says which value field is filled in, so the two must be set together.
    intArg.kind = MethodArgument::Kind::Int;
    intArg.intValue = 3;
    EXPECT_TRUE(InvokeMethod(*d, "SetSpeed", intArg)) << "an int reaches a float parameter";
    MethodArgument text;
    text.kind = MethodArgument::Kind::String;
    text.stringValue = "hi";
    EXPECT_TRUE(InvokeMethod(*d, "Say", text));
    // An unregistered name is reported as false and calls nothing.
    EXPECT_FALSE(InvokeMethod(*d, "Close"));
    EXPECT_EQ(d->opened, 1);
    EXPECT_FLOAT_EQ(d->speed, 3.0f);
    EXPECT_EQ(d->said, "hi");
}

TEST(Layers, NamesAndMasks) {
    // Layer names are shared static state, and this test has no engine fixture, so it restores the
    // default names itself first.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // The mask sets one bit per layer: 1 for layer 0 and 32 for layer 5 make 33. The unknown name
    // adds no bit instead of spoiling the mask with its index of -1.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}), (1 << 0) | (1 << 5));
    EXPECT_EQ(LayerMask::LayerNames(), (std::vector<std::string>{"Default", "TransparentFX",
                                                                 "Ignore Raycast", "Water", "UI"}))
        << "named layers only, in layer order";
    // In two's complement -5 is ~(1 << 2): each bit is set except that of layer 2, "Ignore
    // Raycast".
    EXPECT_EQ(LayerMask::kDefaultRaycastLayers, -5);
}

}  // namespace
