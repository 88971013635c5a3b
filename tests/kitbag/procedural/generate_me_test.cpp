// GenerateMe: underscore assets cloned once per hierarchy and shared inside it, everything else
// left shared; references re-pointed; joined hierarchies; propagating and finding references.
#include "kitbag/procedural/generate_me.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_manager.h"
#include "kitbag/triggers/trigger.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/float_variable.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using kitbag::FloatReference;
using kitbag::FloatVariable;
using kitbag::GeneratableAsset;
using kitbag::GenerateMe;
using kitbag::Trigger;
using Mode = kitbag::VariableReference::UseMode;

// A component with every kind of field the walk handles.
class Holder : public engine::Behaviour {
    HUSHRUN_TYPE(Holder, engine::Behaviour)

public:
    // Two ways to refer to an asset are covered: a plain Ref, which is followed whenever it is
    // set, and a FloatReference, whose use mode decides whether its variable counts.
    Ref<FloatVariable> asset;
    FloatReference speed;
    std::vector<Ref<FloatVariable>> assets;
    std::vector<FloatReference> refs;
    Ref<Trigger> onHit;
    float plain = 0;

    // Fields are made known by name here, so a field added to the class needs an entry of its own
    // to be part of the type's description.
    static void Describe(engine::ClassBuilder<Holder>& b) {
        b.Field("asset", &Holder::asset).Field("speed", &Holder::speed);
        b.Field("assets", &Holder::assets).Field("refs", &Holder::refs);
        b.Field("onHit", &Holder::onHit).Field("plain", &Holder::plain);
    }
};
HUSHRUN_REGISTER_TYPE(Holder)

FloatReference UsingVariable(FloatVariable* v, float constant = 0) {
    // The constant is kept next to the variable even though the mode selects the variable. The
    // propagation test relies on this to tell references to the same asset apart.
    FloatReference r(constant);
    r.useMode = Mode::useVariable;
    r.variable = v;
    return r;
}

// Fixture that creates assets and small hierarchies of Holder nodes. Its members are public
// because the lambdas in the table test reach them through a GenerateMeTest pointer, which C++
// does not allow for protected members from a derived test class.
class GenerateMeTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("generate");
        speed = Variable("_Speed", 4);
    }
    // The fixture owns the asset and the caller gets a plain pointer. It stays valid until the end
    // of the test, as growing the vector moves the unique_ptrs and not the objects. The cast is
    // needed because owned stores the base type, and is valid because the last entry was just
    // added.
    FloatVariable* Variable(const std::string& name, float value = 0) {
        auto v = std::make_unique<FloatVariable>();
        v->name = name;
        v->value = value;
        owned.push_back(std::move(v));
        return static_cast<FloatVariable*>(owned.back().get());
    }
    static Holder* Node(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        return go->AddComponent<Holder>();
    }

    std::vector<std::unique_ptr<GeneratableAsset>> owned;
    FloatVariable* speed = nullptr;
};

TEST_F(GenerateMeTest, ComponentsOfOneHierarchyShareOneCloneOfAnUnderscoreAsset) {
    Holder* enemy = Node("Enemy");
    Holder* gun = Node("Gun", enemy->gameObject());
    Holder* bystander = Node("Bystander");
    enemy->asset = speed;
    gun->speed = UsingVariable(speed);
    bystander->asset = speed;
    // On an active object the walk has already run when AddComponent returns, so every field has
    // to be set before this line.
    auto* gm = enemy->gameObject()->AddComponent<GenerateMe>();

    FloatVariable* clone = enemy->asset.Get();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, speed);
    EXPECT_EQ(clone->name, "_Speed [Enemy]");
    EXPECT_EQ(clone->value, 4) << "the clone starts from the source's value";
    EXPECT_EQ(gun->speed.variable.Get(), clone);
    EXPECT_EQ(bystander->asset.Get(), speed) << "outside the hierarchy the source stays";
    ASSERT_EQ(gm->gens.size(), 1u);
    EXPECT_EQ(gm->gens[0].Get(), speed);
    EXPECT_EQ(gm->GetClone(speed), clone);
    // The lookup goes from source to clone, so a clone passed in as the key finds nothing.
    EXPECT_EQ(gm->GetClone(clone), nullptr);

    // The hierarchy now reads and writes its own value.
    gun->speed.SetValue(9);
    // The gun wrote 9 through its reference and the enemy reads 9 through its Ref, since both
    // point at the one clone. The source keeps its 4.
    EXPECT_EQ(enemy->asset->value, 9);
    EXPECT_EQ(speed->value, 4);
}

TEST_F(GenerateMeTest, EverySpawnedCopyOfATemplateGetsItsOwnClone) {
    Holder* enemy = Node("Enemy");
    Holder* gun = Node("Gun", enemy->gameObject());
    enemy->asset = speed;
    gun->speed = UsingVariable(speed);
    // The template is switched off before GenerateMe is added, so it does not walk and its fields
    // still name the shared asset when it is copied.
    enemy->gameObject()->SetActive(false);
    enemy->gameObject()->AddComponent<GenerateMe>();

    std::vector<FloatVariable*> seen;
    for (int i = 0; i < 2; ++i) {
        GameObject* copy = engine::Instantiate(enemy->gameObject());
        // Activating the copy is what starts its walk. Each pass through the loop therefore makes
        // a clone of its own, shared by that copy's root and gun.
        copy->SetActive(true);
        auto* root = copy->GetComponent<Holder>();
        auto* copyGun = copy->transform()->GetChild(0)->gameObject()->GetComponent<Holder>();
        ASSERT_NE(root->asset.Get(), speed);
        EXPECT_EQ(copyGun->speed.variable.Get(), root->asset.Get());
        seen.push_back(root->asset.Get());
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(enemy->asset.Get(), speed) << "the template keeps the shared asset";
}

TEST_F(GenerateMeTest, OnlyUnderscoreAssetsUsedThroughTheirFieldsAreCloned) {
    struct Case {
        const char* name;
        std::function<void(Holder*, GenerateMeTest*)> setup;
        // Reads the same field that setup fills, once before the walk and once after, so a changed
        // pointer means the field was moved to a clone.
        std::function<GeneratableAsset*(Holder*)> read;
        bool cloned;
    };
    const Case cases[] = {
        {"no underscore", [](Holder* h, GenerateMeTest* t) { h->asset = t->Variable("Speed"); },
         [](Holder* h) -> GeneratableAsset* { return h->asset.Get(); }, false},
        {"empty name", [](Holder* h, GenerateMeTest* t) { h->asset = t->Variable(""); },
         [](Holder* h) -> GeneratableAsset* { return h->asset.Get(); }, false},
        {"underscore inside the name",
         [](Holder* h, GenerateMeTest* t) { h->asset = t->Variable("Speed_"); },
         [](Holder* h) -> GeneratableAsset* { return h->asset.Get(); }, false},
        {"reference in constant mode",
         [](Holder* h, GenerateMeTest* t) {
             // The variable is set but the mode is constant, so the asset is not used through this
             // field and stays shared, despite its underscore.
             h->speed = UsingVariable(t->speed);
             h->speed.useMode = Mode::useConstant;
         },
         [](Holder* h) -> GeneratableAsset* { return h->speed.variable.Get(); }, false},
        {"reference monitoring",
         [](Holder* h, GenerateMeTest* t) {
             h->speed = UsingVariable(t->speed);
             h->speed.useMode = Mode::monitorVariable;
         },
         [](Holder* h) -> GeneratableAsset* { return h->speed.variable.Get(); }, true},
        {"trigger asset",
         [](Holder* h, GenerateMeTest* t) {
             auto trig = std::make_unique<Trigger>();
             trig->name = "_Hit";
             h->onHit = trig.get();
             t->owned.push_back(std::move(trig));
         },
         [](Holder* h) -> GeneratableAsset* { return h->onHit.Get(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holder* h = Node("Enemy");
        c.setup(h, this);
        GeneratableAsset* before = c.read(h);
        ASSERT_NE(before, nullptr);
        auto* gm = h->gameObject()->AddComponent<GenerateMe>();
        GeneratableAsset* after = c.read(h);
        EXPECT_EQ(after != before, c.cloned);
        EXPECT_EQ(gm->clones.size(), c.cloned ? 1u : 0u);
        if (c.cloned) {
            EXPECT_EQ(after->name, before->name + " [Enemy]");
            // The field holds the asset through a base pointer here, so the type is checked as
            // well: a Trigger must be cloned as a Trigger.
            EXPECT_EQ(after->GetTypeInfo(), before->GetTypeInfo());
        }
    }
}

TEST_F(GenerateMeTest, ArraysAndDeepHierarchiesGetOneCloneForEachSource) {
    FloatVariable* health = Variable("_Health", 10);
    FloatVariable* shared = Variable("Gravity");
    Holder* root = Node("Enemy");
    Holder* arm = Node("Arm", root->gameObject());
    Holder* hand = Node("Hand", arm->gameObject());
    Holder* leg = Node("Leg", root->gameObject());
    root->assets = {speed, shared, nullptr, health, speed};
    hand->asset = health;
    hand->refs = {UsingVariable(speed), UsingVariable(shared), UsingVariable(health)};
    leg->speed = UsingVariable(health);
    auto* gm = root->gameObject()->AddComponent<GenerateMe>();

    // Seven references use underscore assets, three on the root, three on the hand and one on the
    // leg, yet they lead to just two clones, one for each source.
    ASSERT_EQ(gm->clones.size(), 2u);
    GeneratableAsset* speedClone = gm->GetClone(speed);
    GeneratableAsset* healthClone = gm->GetClone(health);
    ASSERT_NE(speedClone, nullptr);
    ASSERT_NE(healthClone, nullptr);
    EXPECT_EQ(healthClone->name, "_Health [Enemy]");
    // The repeated speed entry gets the same clone twice, the asset without an underscore stays as
    // it was, and the null entry stays null in its place.
    const std::vector<GeneratableAsset*> rootAssets = {speedClone, shared, nullptr, healthClone,
                                                       speedClone};
    ASSERT_EQ(root->assets.size(), rootAssets.size());
    for (size_t i = 0; i < rootAssets.size(); ++i)
        EXPECT_EQ(root->assets[i].Get(), rootAssets[i]) << "index " << i;
    EXPECT_EQ(hand->asset.Get(), healthClone);
    EXPECT_EQ(hand->refs[0].variable.Get(), speedClone);
    EXPECT_EQ(hand->refs[1].variable.Get(), shared);
    EXPECT_EQ(hand->refs[2].variable.Get(), healthClone);
    EXPECT_EQ(leg->speed.variable.Get(), healthClone);
}

TEST_F(GenerateMeTest, AJoinedComponentWaitsAndThenSharesTheClones) {
    FloatVariable* ammo = Variable("_Ammo");
    Holder* enemy = Node("Enemy");
    enemy->asset = speed;
    auto* gm = enemy->gameObject()->AddComponent<GenerateMe>();

    Holder* rider = Node("Rider");
    Holder* saddle = Node("Saddle", rider->gameObject());
    rider->speed = UsingVariable(speed);
    saddle->asset = ammo;
    // Inactive while external is set, because a component that woke without the flag would walk
    // its own hierarchy at once.
    rider->gameObject()->SetActive(false);
    auto* joined = rider->gameObject()->AddComponent<GenerateMe>();
    joined->external = true;
    rider->gameObject()->SetActive(true);
    EXPECT_EQ(rider->speed.variable.Get(), speed) << "a joined component does not walk itself";
    EXPECT_TRUE(joined->clones.empty());

    // Joining walks the rider's side with the enemy's clones. _Speed already has one and reuses
    // it; _Ammo has none, so a clone is made under the enemy's name. Both components end up with
    // the same clone list and a connection to each other.
    gm->AddAsExternalConnection(joined);
    EXPECT_EQ(rider->speed.variable.Get(), enemy->asset.Get());
    GeneratableAsset* ammoClone = saddle->asset.Get();
    EXPECT_EQ(ammoClone->name, "_Ammo [Enemy]") << "new sources are cloned for the joining side";
    EXPECT_EQ(gm->GetClone(ammo), ammoClone);
    EXPECT_EQ(joined->clones, gm->clones);
    EXPECT_EQ(joined->GetClone(ammo), ammoClone);
    ASSERT_EQ(gm->externalConnections.size(), 1u);
    EXPECT_EQ(gm->externalConnections[0].Get(), joined);
    ASSERT_EQ(joined->externalConnections.size(), 1u);
    EXPECT_EQ(joined->externalConnections[0].Get(), gm);

    // A later walk reaches the joined hierarchy too, and never clones a clone.
    gm->RunThroughAll();
    // Still the two clones of _Speed and _Ammo. The fields now point at clones whose names also
    // begin with an underscore, so the walk must recognise them and not clone them again.
    EXPECT_EQ(gm->clones.size(), 2u);
    EXPECT_EQ(saddle->asset.Get(), ammoClone);
}

TEST_F(GenerateMeTest, PropagateDataAndFindTrendWorkOnReferencesToTheSameAsset) {
    FloatVariable* other = Variable("_Other");
    Holder* root = Node("Enemy");
    Holder* a = Node("A", root->gameObject());
    Holder* b = Node("B", a->gameObject());
    Holder* c = Node("C", root->gameObject());
    // The constants 1 to 5 are all different, so the checks below can tell which reference a value
    // came from.
    root->speed = UsingVariable(speed, 1);
    a->speed = UsingVariable(speed, 2);
    b->refs = {UsingVariable(speed, 3), UsingVariable(other, 4)};
    c->speed = UsingVariable(speed, 5);
    c->speed.useMode = Mode::useConstant;
    auto* gm = root->gameObject()->AddComponent<GenerateMe>();

    // Copies the data of A's reference, with its constant 2, to the other references that use the
    // same asset in variable mode. The root goes from 1 to 2 and the first entry of B from 3 to 2.
    gm->PropagateData(&a->speed);
    EXPECT_EQ(root->speed.constantValue, 2);
    EXPECT_EQ(b->refs[0].constantValue, 2);
    EXPECT_EQ(b->refs[1].constantValue, 4) << "another asset";
    EXPECT_EQ(c->speed.constantValue, 5) << "constant mode";
    EXPECT_EQ(gm->transformIGen, nullptr);

    // Walk order: root, A, B (depth first), C; the last match wins.
    EXPECT_EQ(gm->FindTrend(&root->speed), &b->refs[0]);
    // The reference passed in is not a match for itself. Starting from B, the candidates are the
    // root and then A, so A wins as the last one.
    EXPECT_EQ(gm->FindTrend(&b->refs[0]), &a->speed);
    // No other reference uses _Other, so there is nothing to find and the result is null.
    EXPECT_EQ(gm->FindTrend(&b->refs[1]), nullptr);
    EXPECT_EQ(gm->transformIGenSlot, &GenerateMe::FindTrendDataForIGenSlot);
}

}  // namespace
