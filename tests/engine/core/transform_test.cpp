// Transforms: world and local poses through a hierarchy, re-parenting, and lookups.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Compares each component on its own with an absolute tolerance of 1e-4, so rounding from float
// rotations passes. The checks are non-fatal: one bad pose reports each wrong axis, tagged with
// the given text.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

using TransformTest = testing_support::EngineTest;

TEST_F(TransformTest, ChildPoseComposesScaleRotationTranslation) {
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child")->transform();
    // Passing false keeps the child's local numbers. The parent moves only afterwards, so the
    // child's world pose has to be derived from the parent's current one: (1,2,3) plus the yawed
    // and doubled (0,0,1), which is (2,0,0), gives (3,2,3).
    child->SetParent(parent, false);
    parent->SetPosition(Vector3(1, 2, 3));
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale(Vector3(2, 2, 2));
    child->SetLocalPosition(Vector3(0, 0, 1));

    // Yaw 90 turns +z into +x; the parent's scale doubles the offset.
    ExpectNear(child->position(), Vector3(3, 2, 3), "world position");
    ExpectNear(child->forward(), Vector3(1, 0, 0), "forward follows the parent");
    ExpectNear(child->lossyScale(), Vector3(2, 2, 2), "lossy scale");
    // The inverse undoes the steps in reverse: (3,2,3) less (1,2,3) is (2,0,0), unrotated it is
    // (0,0,2), and divided by the scale it is (0,0,1).
    ExpectNear(parent->InverseTransformPoint(child->position()), Vector3(0, 0, 1), "round trip");
    // Neither call adds the parent's translation. They differ only in scale: the vector comes out
    // with length 2, the direction with length 1.
    ExpectNear(parent->TransformVector(Vector3(0, 0, 1)), Vector3(2, 0, 0), "vector scales");
    ExpectNear(parent->TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0),
               "direction does not");

    ExpectNear(child->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero), child->position(),
               "matrix agrees");

    // The offset from the parent is (0,0,2). Undoing the yaw turns +z into -x, and halving for the
    // scale leaves (-1,0,0).
    child->SetPosition(Vector3(1, 2, 5));
    ExpectNear(child->localPosition(), Vector3(-1, 0, 0), "world set becomes local");
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetPosition(Vector3(5, 0, 0));
    a->SetRotation(Quaternion::Euler(0, 45, 0));
    b->SetPosition(Vector3(1, 1, 1));
    // Without the second argument the world pose is held, so b's local pose has to absorb both a's
    // offset and its 45 degree yaw.
    b->SetParent(a);
    ExpectNear(b->position(), Vector3(1, 1, 1), "world position stays");
    EXPECT_LT(Quaternion::Angle(b->rotation(), Quaternion::identity), 0.01f);
    Transform* c = GameObject::Create("c")->transform();
    c->SetLocalPosition(Vector3(0, 0, 1));
    c->SetParent(a, false);
    ExpectNear(c->localPosition(), Vector3(0, 0, 1), "local pose kept");
    EXPECT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->GetChild(1), c);
    // Moving c to the front shifts b from index 0 to 1; the number of children does not change.
    c->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), c);
    EXPECT_EQ(b->GetSiblingIndex(), 1) << "among children";
    // Roots have sibling indices too. Now that b and c hang under a, they no longer count among
    // the roots, so d comes straight after a.
    Transform* d = GameObject::Create("d")->transform();
    EXPECT_EQ(d->GetSiblingIndex(), 1) << "among the scene's roots, after a";
    d->SetAsFirstSibling();
    EXPECT_EQ(a->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, RefusesCyclesAndFindsByPath) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    Transform* c = GameObject::Create("c")->transform();
    b->SetParent(a);
    c->SetParent(b);
    // The chain is a, then b, then c. Accepting this call would close it into a loop with no root,
    // so a must stay parentless.
    a->SetParent(c);  // refused: c is a's descendant
    EXPECT_EQ(a->parent(), nullptr);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    // A slash steps down one level per name, so c is reached through b.
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(a->Find("c"), nullptr) << "a plain name looks at direct children only";
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(a));
}

TEST_F(TransformTest, LookAtAndRotate) {
    Transform* t = GameObject::Create("t")->transform();
    t->LookAt(Vector3(0, 0, -5));
    ExpectNear(t->forward(), Vector3(0, 0, -1), "looks back");
    // Back to identity first, so the yaw below starts from +z and not from the direction LookAt
    // left.
    t->SetRotation(Quaternion::identity);
    t->Rotate(Vector3(0, 90, 0));
    ExpectNear(t->forward(), Vector3(1, 0, 0), "yaw about up");
    // The offset is taken in the transform's own axes: after the yaw its +z is world +x, so
    // (0,0,2) moves it to (2,0,0).
    t->Translate(Vector3(0, 0, 2));
    ExpectNear(t->position(), Vector3(2, 0, 0), "moves along its own forward");
}

}  // namespace
